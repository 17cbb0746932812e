#ifndef STATUSFIELD_H
#define STATUSFIELD_H

#include <QLabel>

// One field of the status bar: plain text on one line, set apart from the
// field before it by a thin rule, so that the fields never run together.
// Short of room, the bar narrows a field down to its first `kept` characters
// and no further: narrower than its text, it shows the text cut with an
// ellipsis, and the whole text as its tooltip. A field that keeps few gives
// way first; no field widens the window beyond what it keeps.
class StatusField : public QLabel
{
    Q_OBJECT

public:
    // What a field that must stay readable keeps: a law's gains, a target
    // with its parameters.
    static constexpr int Readable = 36;
    // What a figure keeps: its number, the rest in the tooltip.
    static constexpr int Figure = 20;
    // What a field that gives way first keeps.
    static constexpr int Brief = 6;

    explicit StatusField(const QString &objectName, int kept = Brief, QWidget *parent = nullptr);

    // The text, shown whole in the tooltip too; hidden while empty.
    void setField(const QString &text);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Room on the left for the rule and the gap after it, in pixels.
    static constexpr int RuleMargin = 8;

    int m_kept;
};

#endif // STATUSFIELD_H
