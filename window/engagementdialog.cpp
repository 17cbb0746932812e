/*
 * Edits the engagement parameters in a form with one spin box per registry parameter, kept in
 * m_boxes. setParams() fills the boxes, and params() reads them back snapped onto each parameter's
 * scale. Restore Defaults refills them with the defaults. changesText() puts the values that
 * differ from the defaults into words for captions and summaries.
 */
#include "engagementdialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A description of the registry ("the time constant of ...") as a sentence.
QString sentence(const char *description)
{
    QString text = QString::fromUtf8(description);
    // An empty description stays empty rather than having text[0] indexed.
    if (text.isEmpty())
        return text;
    // "the time constant of the lag" becomes "The time constant of the lag.".
    text[0] = text[0].toUpper();
    return text + QLatin1Char('.');
}

// A parameter's name as words: "capture_radius" reads "capture radius".
QString words(const char *name)
{
    return QString::fromUtf8(name).replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString valueWithUnit(const Pursuit::EngagementParameterInfo &info, double value)
{
    QString text = QString::fromStdString(info.scale.valueText(value));
    // The unit is a C string; a non-empty unit is recognised by its first character.
    if (*info.unit)
        text += QLatin1Char(' ') + QString::fromUtf8(info.unit);
    return text;
}

} // namespace

EngagementDialog::EngagementDialog(const Pursuit::EngagementParams &params, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Engagement parameters"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(tr("The engagement X and P fight out: their speeds, the capture "
                                "radius, what X's seeker makes of P and how fast its airframe "
                                "turns. OK starts a new approach with them."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto *form = new QFormLayout;
    // params() and setParams() index m_boxes by info.id, so the boxes, appended in this order,
    // must sit at the position of their id.
    for (const Pursuit::EngagementParameterInfo &info : Pursuit::engagementParameters()) {
        QDoubleSpinBox *box = addBox(info);
        auto *label = new QLabel(QString::fromUtf8(info.title) + QLatin1Char(':'), this);
        label->setBuddy(box);
        label->setToolTip(box->toolTip());
        form->addRow(label, box);
    }
    layout->addLayout(form);

    auto *buttons = new QDialogButtonBox(
            QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults,
            this);
    QPushButton *restore = buttons->button(QDialogButtonBox::RestoreDefaults);
    restore->setObjectName(QStringLiteral("restore-defaults"));
    // Restore Defaults only refills the boxes; nothing is applied until OK, and Cancel discards
    // them.
    connect(restore, &QPushButton::clicked, this,
            [this] { setParams(Pursuit::defaultEngagementParams()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &EngagementDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &EngagementDialog::reject);
    layout->addWidget(buttons);

    // setParams() runs last, once every box exists for it to fill.
    setParams(params);
}

QDoubleSpinBox *EngagementDialog::addBox(const Pursuit::EngagementParameterInfo &info)
{
    auto *box = new QDoubleSpinBox(this);
    box->setObjectName(QString::fromUtf8(info.name));
    box->setDecimals(info.scale.decimals);
    box->setRange(info.minimum(), info.maximum());
    // One step is one unit of the scale's last digit: a divisor of 100 steps by 0.01.
    box->setSingleStep(1.0 / info.scale.divisor);
    if (*info.unit)
        box->setSuffix(QLatin1Char(' ') + QString::fromUtf8(info.unit));
    box->setToolTip(sentence(info.description));
    box->setAlignment(Qt::AlignRight);
    m_boxes.append(box);
    return box;
}

Pursuit::EngagementParams EngagementDialog::params() const
{
    Pursuit::EngagementParams params = Pursuit::defaultEngagementParams();
    for (const Pursuit::EngagementParameterInfo &info : Pursuit::engagementParameters()) {
        // The box rounds to its decimals; the value is the scale's own at
        // that position, exactly as the tools parse it.
        const double shown = m_boxes.at(info.id)->value();
        // With a divisor of 100, a shown 2.004999 gives lround(200.4999) = 200, so the parameter
        // gets scale.value(200).
        params[info.id] = info.scale.value(int(std::lround(shown * info.scale.divisor)));
    }
    return params;
}

void EngagementDialog::setParams(const Pursuit::EngagementParams &params)
{
    for (const Pursuit::EngagementParameterInfo &info : Pursuit::engagementParameters())
        m_boxes.at(info.id)->setValue(params[info.id]);
}

QString EngagementDialog::changesText(const Pursuit::EngagementParams &params)
{
    QStringList changes;
    // Only the parameters that differ from their defaults are listed; at the defaults the text is
    // empty.
    for (int id : Pursuit::nonDefaultParameters(params)) {
        const Pursuit::EngagementParameterInfo &info = *Pursuit::engagementParameter(id);
        // Each change reads as the parameter's name in words, then its value with its unit.
        changes.append(tr("%1 %2").arg(words(info.name), valueWithUnit(info, params[id])));
    }
    return changes.join(QStringLiteral(", "));
}
