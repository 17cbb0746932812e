/*
 * Builds the replay dialog and checks its answer. The constructor lays out an introduction, the
 * law, the target field and both gain boxes, the changed engagement parameters, the seed and
 * engagement fields, and a checkable envelope group with the two heights. Beneath these come a
 * hidden problem label and OK and Cancel. accept() calls problem(), which checks the fields in
 * order and stops at the first one at fault, then calls settingsProblem() for the target and
 * gains. The dialog closes only when both pass. Otherwise the label shows the problem, and
 * fitHeight keeps the dialog tall enough to show it.
 */
#include "replaydialog.h"

#include "engagementdialog.h"
#include "pursuit/run/matchup.h"

#include "pursuit/benchsettings.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Digits alone, at most `digits` of them: what the fields can hold while typed.
QLineEdit *digitsEdit(const char *name, int digits, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // The pattern allows an empty or partly typed field: with digits 3 it takes "", "7" or "255",
    // but not "1000" or "-1".
    edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), edit));
    return edit;
}

// The field's whole number if it lies in [0, maximum].
std::optional<std::uint64_t> wholeNumber(const QLineEdit *edit, std::uint64_t maximum)
{
    bool ok = false;
    // toULongLong fails on an empty field and on twenty digits past the 64-bit range, such as
    // 99999999999999999999, and both give nullopt.
    const qulonglong value = edit->text().toULongLong(&ok);
    if (!ok || value > maximum)
        return std::nullopt;
    return value;
}

// "Tracking coefficient" from "tracking coefficient", as the slider's caption.
QString capitalised(const char *text)
{
    QString title = QString::fromUtf8(text);
    // An empty text comes back unchanged, since it has no first character to raise.
    if (!title.isEmpty())
        title[0] = title[0].toUpper();
    return title;
}

} // namespace

ReplayDialog::ReplayDialog(const Settings &settings, const Pursuit::EngagementParams &engagement,
                           QWidget *parent)
    : QDialog(parent), m_settings(settings)
{
    setWindowTitle(tr("Replay engagement"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(
            tr("Runs one engagement of a sweep's cell (or an envelope's) as the sweep ran it, "
               "with the law, target and gains below, and pauses when it ends. The window "
               "keeps the target and the gains afterwards."),
            this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    // Empty when no parameter differs from its default, which picks the first wording below.
    const QString changes = EngagementDialog::changesText(engagement);
    auto *model = new QLabel(
            changes.isEmpty()
                    ? tr("Engagement parameters: every one at its default (Engagement ▸ "
                         "Parameters… sets those of a cell that ran with others).")
                    : tr("Engagement parameters: %1; the others at their defaults.").arg(changes),
            this);
    model->setObjectName(QStringLiteral("engagement-parameters"));
    model->setWordWrap(true);
    model->setTextFormat(Qt::PlainText);
    // Added before the model label, so the law, target and gains sit above the engagement
    // parameters.
    addSettingsFields(layout, settings);
    layout->addWidget(model);

    auto *form = new QFormLayout;
    // Twenty digits cover every 64-bit seed up to 18446744073709551615, and wholeNumber rejects
    // the larger twenty-digit numbers.
    m_seedEdit = digitsEdit("seed", 20, this);
    m_seedEdit->setPlaceholderText(tr("the sweep's --seed"));
    form->addRow(tr("&Seed:"), m_seedEdit);
    // Nine digits reach MaxEngagement, 999999999, so the field's width and the range check agree.
    m_engagementEdit = digitsEdit("engagement", 9, this);
    m_engagementEdit->setText(QStringLiteral("0"));
    m_engagementEdit->setPlaceholderText(tr("from 0, e.g. the CSV's first_escape"));
    form->addRow(tr("&Engagement:"), m_engagementEdit);
    layout->addLayout(form);

    m_envelope = new QGroupBox(tr("Envelope cell: starting heights"), this);
    m_envelope->setObjectName(QStringLiteral("envelope"));
    m_envelope->setCheckable(true);
    // While unchecked, problem() does not read the heights and the answer has no start.
    m_envelope->setChecked(false);
    auto *heights = new QFormLayout(m_envelope);
    // Three digits a height; problem() checks the value against SceneHeight.
    m_targetHeightEdit = digitsEdit("target-height", 3, m_envelope);
    m_interceptorHeightEdit = digitsEdit("interceptor-height", 3, m_envelope);
    const QString range = tr("0 to %1").arg(Pursuit::SceneHeight);
    m_targetHeightEdit->setPlaceholderText(range);
    m_interceptorHeightEdit->setPlaceholderText(range);
    heights->addRow(tr("&P:"), m_targetHeightEdit);
    heights->addRow(tr("&X:"), m_interceptorHeightEdit);
    layout->addWidget(m_envelope);

    m_problemLabel = new QLabel(this);
    m_problemLabel->setObjectName(QStringLiteral("problem"));
    m_problemLabel->setWordWrap(true);
    m_problemLabel->setTextFormat(Qt::PlainText);
    m_problemLabel->setStyleSheet(QStringLiteral("color: #b00000"));
    // Hidden until accept() has a problem to show.
    m_problemLabel->hide();
    layout->addWidget(m_problemLabel);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK goes through the overriding accept(), which closes the dialog only when nothing is wrong.
    connect(buttons, &QDialogButtonBox::accepted, this, &ReplayDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ReplayDialog::reject);
    layout->addWidget(buttons);
}

void ReplayDialog::addSettingsFields(QVBoxLayout *layout, const Settings &settings)
{
    // Settings must name a law and a target the registry has, since both lookups are dereferenced.
    const Pursuit::LawInfo &law = *Pursuit::lawInfo(settings.law);
    const Pursuit::TargetInfo &target = *Pursuit::targetInfo(settings.target);
    auto *form = new QFormLayout;

    auto *lawLabel = new QLabel(QString::fromUtf8(law.title), this);
    lawLabel->setObjectName(QStringLiteral("law"));
    lawLabel->setTextFormat(Qt::PlainText);
    lawLabel->setToolTip(tr("The Law menu chooses another."));
    form->addRow(tr("Law:"), lawLabel);

    // The matchup names the target with its parameters, which gives the text the field starts with
    // and settingsProblem parses back.
    Pursuit::Run::Matchup matchup;
    matchup.setLaw(law);
    matchup.target = &target;
    matchup.params = settings.targetParams;
    m_targetEdit = new QLineEdit(QString::fromStdString(matchup.targetName()), this);
    m_targetEdit->setObjectName(QStringLiteral("target"));
    m_targetEdit->setPlaceholderText(tr("e.g. weave:period=90"));
    m_targetEdit->setToolTip(tr("%1, then any of its parameters as NAME=VALUE after a colon, "
                                "separated by commas, as interception-sweep's --target takes it")
                                     .arg(QString::fromStdString(Pursuit::Run::TargetSpec::names())));
    form->addRow(tr("&Target:"), m_targetEdit);

    QString gainTitle = capitalised(law.gainTitle);
    // gainUnit is a C string, and an empty one adds no unit to the caption.
    if (*law.gainUnit)
        gainTitle += QStringLiteral(" (%1)").arg(QString::fromUtf8(law.gainUnit));
    // The gain box takes the law's own scale, so its range and step change with the law.
    m_gainBox = gainBox("gain", law.gainScale, settings.gainPosition);
    form->addRow(gainTitle + QLatin1Char(':'), m_gainBox);
    m_turnBox = gainBox("turn-speed", Pursuit::TurnSpeedSlider, settings.turnPosition);
    form->addRow(tr("T&urn speed (degrees a tick):"), m_turnBox);
    layout->addLayout(form);
}

QDoubleSpinBox *ReplayDialog::gainBox(const char *name, const Pursuit::SliderScale &scale,
                                      int position)
{
    auto *box = new QDoubleSpinBox(this);
    box->setObjectName(QLatin1String(name));
    box->setDecimals(scale.decimals);
    // The range runs from the scale's value at its lowest position to its value at its highest.
    box->setRange(scale.value(scale.minimum), scale.value(scale.maximum));
    // One step is one slider position: with divisor 10 the box steps by 0.1.
    box->setSingleStep(1.0 / scale.divisor);
    box->setValue(scale.value(position));
    return box;
}

void ReplayDialog::setAnswer(std::uint64_t seed, std::uint32_t engagement,
                             const std::optional<MovingPointWindow::StartHeights> &start)
{
    m_seedEdit->setText(QString::number(seed));
    m_engagementEdit->setText(QString::number(engagement));
    // Checked only when the earlier answer had heights; otherwise the height fields keep what they
    // held.
    m_envelope->setChecked(start.has_value());
    if (start) {
        m_targetHeightEdit->setText(QString::number(start->target));
        m_interceptorHeightEdit->setText(QString::number(start->interceptor));
    }
}

QString ReplayDialog::problem()
{
    // Each refusal moves the focus to the field at fault and selects its text, so typing replaces
    // it.
    const auto refuse = [](QLineEdit *edit, const QString &text) {
        edit->setFocus();
        edit->selectAll();
        return text;
    };
    // An empty seed gets its own message, though the range check below would refuse it too.
    if (m_seedEdit->text().isEmpty())
        return refuse(m_seedEdit, tr("Give the seed the sweep ran with (interception-sweep "
                                     "prints it)."));
    const auto seed = wholeNumber(m_seedEdit, std::numeric_limits<std::uint64_t>::max());
    if (!seed)
        return refuse(m_seedEdit, tr("The seed must be a whole number from 0 to %1.")
                                          .arg(std::numeric_limits<std::uint64_t>::max()));
    // The field cannot hold more than nine digits, so this check catches an empty engagement
    // field.
    const auto engagement = wholeNumber(m_engagementEdit, MaxEngagement);
    if (!engagement)
        return refuse(m_engagementEdit, tr("The engagement must be a whole number from 0 to "
                                           "%1, counted from 0 within the cell.")
                                                .arg(MaxEngagement));
    std::optional<MovingPointWindow::StartHeights> start;
    if (m_envelope->isChecked()) {
        const auto target = wholeNumber(m_targetHeightEdit, std::uint64_t(Pursuit::SceneHeight));
        if (!target)
            return refuse(m_targetHeightEdit, tr("P's starting height must be a whole number "
                                                 "from 0 to %1.")
                                                      .arg(Pursuit::SceneHeight));
        const auto interceptor =
                wholeNumber(m_interceptorHeightEdit, std::uint64_t(Pursuit::SceneHeight));
        if (!interceptor)
            return refuse(m_interceptorHeightEdit, tr("X's starting height must be a whole "
                                                      "number from 0 to %1.")
                                                           .arg(Pursuit::SceneHeight));
        // Both heights lie within 0..SceneHeight here, so the int casts keep their values.
        start = MovingPointWindow::StartHeights{int(*target), int(*interceptor)};
    }
    // The target and gains are checked last, once the seed, engagement and heights have passed.
    const QString settings = settingsProblem();
    if (!settings.isEmpty())
        return settings;
    // The answer is stored only when every check passes, so a refused OK leaves the earlier
    // answer.
    m_seed = *seed;
    m_engagement = std::uint32_t(*engagement);
    m_start = start;
    return QString();
}

QString ReplayDialog::settingsProblem()
{
    // The text is trimmed before parsing. A failed parse reports its own problem, and a parsed
    // target is still checked against the law by pairProblem.
    const auto parsed = Pursuit::Run::TargetSpec::parse(m_targetEdit->text().trimmed().toStdString());
    const Pursuit::LawInfo &law = *Pursuit::lawInfo(m_settings.law);
    const QString problem = QString::fromStdString(
            parsed ? Pursuit::Run::Matchup::pairProblem(law, *parsed->target) : parsed.problem());
    if (!problem.isEmpty()) {
        m_targetEdit->setFocus();
        m_targetEdit->selectAll();
        return tr("The target: %1.").arg(problem);
    }
    // A box holds its slider's values; a value between two steps (a scale
    // whose step is no power of ten) takes the nearest.
    const auto position = [](const QDoubleSpinBox *box, const Pursuit::SliderScale &scale) {
        // With divisor 10, a box value of 2.34 gives lround(23.4) = 23, and the clamp keeps the
        // result within the slider's minimum and maximum.
        const int nearest = int(std::lround(box->value() * scale.divisor));
        return std::clamp(nearest, scale.minimum, scale.maximum);
    };
    // Stored only after the target has passed the parse and the pairing.
    m_settings.target = parsed->target->id;
    m_settings.targetParams = parsed->params;
    m_settings.gainPosition = position(m_gainBox, law.gainScale);
    m_settings.turnPosition = position(m_turnBox, Pursuit::TurnSpeedSlider);
    return QString();
}

void ReplayDialog::accept()
{
    const QString problem = this->problem();
    m_problemLabel->setText(problem);
    m_problemLabel->setVisible(!problem.isEmpty());
    // Runs before the dialog may close, so a new problem's lines get room at once.
    fitHeight();
    if (problem.isEmpty())
        QDialog::accept();
}

void ReplayDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A narrower width wraps the labels onto more lines, so the needed height is measured again on
    // every resize.
    fitHeight();
}

void ReplayDialog::fitHeight()
{
    // The layout's own minimum counts a wrapped label as one short line.
    const int needed = heightForWidth(width());
    // A value of 0 or less leaves the minimum as it is, and an unchanged minimum is not set again.
    if (needed > 0 && needed != minimumHeight())
        setMinimumHeight(needed);
}
