#ifndef STATUSFIELD_H
#define STATUSFIELD_H

#include <QLabel>

// One field of the status bar: plain text on one line, set apart from the
// field before it by a thin rule, so that the fields never run together.
// Narrower than its text (a long replay line on a small screen) it shows the
// text cut with an ellipsis, and the whole text as its tooltip; it never
// widens the window.
class StatusField : public QLabel
{
    Q_OBJECT

public:
    explicit StatusField(const QString &objectName, QWidget *parent = nullptr);

    // The text, shown whole in the tooltip too; hidden while empty.
    void setField(const QString &text);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Room on the left for the rule and the gap after it, in pixels.
    static constexpr int RuleMargin = 8;
};

#endif // STATUSFIELD_H
