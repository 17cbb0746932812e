#ifndef ENGAGEMENTDIALOG_H
#define ENGAGEMENTDIALOG_H

#include "pursuit/engagementparams.h"

#include <QDialog>
#include <QList>

QT_BEGIN_NAMESPACE
class QDoubleSpinBox;
QT_END_NAMESPACE

// Engagement ▸ Parameters…: one spin box for each engagement parameter of the
// core's registry, with its title, unit, range, step and decimals from its
// scale and its description as the tooltip; "Restore defaults" puts every
// box back at its parameter's default. A parameter added to the registry
// appears here with nothing to change.
//
// The boxes have the parameters' names as object names ("noise", "lag",
// ...), by which tests fill them; the restore button is "restore-defaults".
class EngagementDialog : public QDialog
{
    Q_OBJECT

public:
    explicit EngagementDialog(const Pursuit::EngagementParams &params, QWidget *parent = nullptr);

    // The values as the boxes show them, each on its parameter's scale.
    Pursuit::EngagementParams params() const;
    void setParams(const Pursuit::EngagementParams &params);

    // The parameters of `params` not at their defaults, as the status bar
    // names them: "noise 2.00 scene units, lag 3.0 ticks"; empty when every
    // one is at its default.
    static QString changesText(const Pursuit::EngagementParams &params);

private:
    QDoubleSpinBox *addBox(const Pursuit::EngagementParameterInfo &info);

    QList<QDoubleSpinBox *> m_boxes; // in the registry's order
};

#endif // ENGAGEMENTDIALOG_H
