#ifndef RUNAPPROACHESDIALOG_H
#define RUNAPPROACHESDIALOG_H

#include "approachbatch.h"

#include <QDialog>

#include <cstdint>

QT_BEGIN_NAMESPACE
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
QT_END_NAMESPACE

// Asks how many approaches Run ▸ Run N approaches… runs and how each
// starts: as the window restarts them, or each from a reset as a sweep's
// engagements start, on the streams of a seed (the sweep's --seed), so that
// the figures are those of that sweep's cell. It names the law, target and
// gains they run with: the window's.
//
// The fields have object names ("approaches", "restart-rule", "seed",
// "settings") by which tests fill and read them.
class RunApproachesDialog : public QDialog
{
    Q_OBJECT

public:
    // `settings` names what the approaches run with.
    explicit RunApproachesDialog(const QString &settings, QWidget *parent = nullptr);

    int approaches() const;
    ApproachBatch::Restart rule() const;
    std::uint64_t seed() const;

    // What each rule does, as the dialog and the statistics name it.
    static QString ruleText(ApproachBatch::Restart rule);

    // Closes the dialog only with a seed the streams take: 20 digits may
    // be more than 2^64 - 1, which is then named below the fields.
    void accept() override;

private:
    void ruleChanged();

    QSpinBox *m_approaches;
    QComboBox *m_rule;
    QLineEdit *m_seed;
    QLabel *m_problem;
};

#endif // RUNAPPROACHESDIALOG_H
