#include "replaydialog.h"

#include "engagementdialog.h"

#include "pursuit/benchsettings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <limits>

namespace {

// Digits alone, at most `digits` of them: what the fields can hold while typed.
QLineEdit *digitsEdit(const char *name, int digits, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), edit));
    return edit;
}

// The field's whole number if it lies in [0, maximum].
std::optional<std::uint64_t> wholeNumber(const QLineEdit *edit, std::uint64_t maximum)
{
    bool ok = false;
    const qulonglong value = edit->text().toULongLong(&ok);
    if (!ok || value > maximum)
        return std::nullopt;
    return value;
}

} // namespace

ReplayDialog::ReplayDialog(const Pursuit::EngagementParams &engagement, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Replay engagement"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(
            tr("Runs one engagement of a sweep's cell (or an envelope's) as the sweep ran it, "
               "with the present law, target and slider positions, and pauses when it ends."),
            this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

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
    layout->addWidget(model);

    auto *form = new QFormLayout;
    m_seedEdit = digitsEdit("seed", 20, this);
    m_seedEdit->setPlaceholderText(tr("the sweep's --seed"));
    form->addRow(tr("&Seed:"), m_seedEdit);
    m_engagementEdit = digitsEdit("engagement", 9, this);
    m_engagementEdit->setText(QStringLiteral("0"));
    m_engagementEdit->setPlaceholderText(tr("from 0, e.g. the CSV's first_escape"));
    form->addRow(tr("&Engagement:"), m_engagementEdit);
    layout->addLayout(form);

    m_envelope = new QGroupBox(tr("Envelope cell: starting heights"), this);
    m_envelope->setObjectName(QStringLiteral("envelope"));
    m_envelope->setCheckable(true);
    m_envelope->setChecked(false);
    auto *heights = new QFormLayout(m_envelope);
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
    m_problemLabel->hide();
    layout->addWidget(m_problemLabel);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ReplayDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ReplayDialog::reject);
    layout->addWidget(buttons);
}

void ReplayDialog::setAnswer(std::uint64_t seed, std::uint32_t engagement,
                             const std::optional<MovingPointWindow::StartHeights> &start)
{
    m_seedEdit->setText(QString::number(seed));
    m_engagementEdit->setText(QString::number(engagement));
    m_envelope->setChecked(start.has_value());
    if (start) {
        m_targetHeightEdit->setText(QString::number(start->target));
        m_interceptorHeightEdit->setText(QString::number(start->interceptor));
    }
}

QString ReplayDialog::problem()
{
    const auto refuse = [](QLineEdit *edit, const QString &text) {
        edit->setFocus();
        edit->selectAll();
        return text;
    };
    if (m_seedEdit->text().isEmpty())
        return refuse(m_seedEdit, tr("Give the seed the sweep ran with (interception-sweep "
                                     "prints it)."));
    const auto seed = wholeNumber(m_seedEdit, std::numeric_limits<std::uint64_t>::max());
    if (!seed)
        return refuse(m_seedEdit, tr("The seed must be a whole number from 0 to %1.")
                                          .arg(std::numeric_limits<std::uint64_t>::max()));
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
        start = MovingPointWindow::StartHeights{int(*target), int(*interceptor)};
    }
    m_seed = *seed;
    m_engagement = std::uint32_t(*engagement);
    m_start = start;
    return QString();
}

void ReplayDialog::accept()
{
    const QString problem = this->problem();
    m_problemLabel->setText(problem);
    m_problemLabel->setVisible(!problem.isEmpty());
    fitHeight();
    if (problem.isEmpty())
        QDialog::accept();
}

void ReplayDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    fitHeight();
}

void ReplayDialog::fitHeight()
{
    // The layout's own minimum counts a wrapped label as one short line.
    const int needed = heightForWidth(width());
    if (needed > 0 && needed != minimumHeight())
        setMinimumHeight(needed);
}
