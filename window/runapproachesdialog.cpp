/*
 * Builds a form of three fields (approach count, restart rule and seed) and lets the caller read
 * them back through approaches(), rule() and seed(). The seed field is enabled only under the
 * reset rule. While that rule is chosen, accept() keeps the dialog open, with a note under the
 * fields, until the seed text parses as an unsigned 64-bit number.
 */
#include "runapproachesdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr int DefaultApproaches = 1000;
constexpr int MaxApproaches = 100000000;

} // namespace

RunApproachesDialog::RunApproachesDialog(const QString &settings, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Run N approaches"));
    auto *layout = new QVBoxLayout(this);
    // Plain text, so any markup characters in `settings` are shown as they are.
    auto *named = new QLabel(tr("Runs with %1.").arg(settings), this);
    named->setObjectName(QStringLiteral("settings"));
    named->setWordWrap(true);
    named->setTextFormat(Qt::PlainText);
    layout->addWidget(named);

    auto *form = new QFormLayout;
    m_approaches = new QSpinBox(this);
    m_approaches->setObjectName(QStringLiteral("approaches"));
    m_approaches->setRange(1, MaxApproaches);
    m_approaches->setValue(DefaultApproaches);
    m_approaches->setGroupSeparatorShown(true);
    form->addRow(tr("&Approaches:"), m_approaches);

    m_rule = new QComboBox(this);
    m_rule->setObjectName(QStringLiteral("restart-rule"));
    for (const ApproachBatch::Restart rule :
         {ApproachBatch::Restart::Window, ApproachBatch::Restart::Reset})
        m_rule->addItem(ruleText(rule), int(rule));
    form->addRow(tr("&Each starts:"), m_rule);

    m_seed = new QLineEdit(QStringLiteral("0"), this);
    m_seed->setObjectName(QStringLiteral("seed"));
    // The validator, owned by the field, limits the text to digits but not its value, so accept()
    // still has to parse it.
    m_seed->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{1,20}")), m_seed));
    m_seed->setToolTip(tr("The sweep's --seed: approach i is engagement i of its cell"));
    form->addRow(tr("&Seed:"), m_seed);
    layout->addLayout(form);
    // Connected only after the items are added, because the first addItem already changed the
    // index; the explicit call below sets the seed field's first state.
    connect(m_rule, &QComboBox::currentIndexChanged, this, &RunApproachesDialog::ruleChanged);
    ruleChanged();

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);
    m_problem->hide();
    layout->addWidget(m_problem);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &RunApproachesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString RunApproachesDialog::ruleText(ApproachBatch::Restart rule)
{
    if (rule == ApproachBatch::Restart::Window)
        return tr("as the window restarts: after a capture P from the left at its start, "
                  "after an escape on from the left edge; X from the right edge");
    return tr("from a reset, as a sweep's engagements do (that cell's figures)");
}

void RunApproachesDialog::ruleChanged()
{
    m_seed->setEnabled(rule() == ApproachBatch::Restart::Reset);
}

int RunApproachesDialog::approaches() const
{
    return m_approaches->value();
}

ApproachBatch::Restart RunApproachesDialog::rule() const
{
    return ApproachBatch::Restart(m_rule->currentData().toInt());
}

void RunApproachesDialog::accept()
{
    bool whole = false;
    // Only the success flag is used; an empty text fails here too.
    m_seed->text().toULongLong(&whole);
    // Under the window rule the seed is unused, so any text passes.
    if (rule() == ApproachBatch::Restart::Reset && !whole) {
        m_problem->setText(tr("The seed must be a whole number from 0 to %1.")
                                   .arg(std::numeric_limits<std::uint64_t>::max()));
        m_problem->show();
        m_seed->setFocus();
        m_seed->selectAll();
        return;
    }
    QDialog::accept();
}

std::uint64_t RunApproachesDialog::seed() const
{
    // Returns 0 when the text does not parse, which accept() allows only under the window rule.
    return m_seed->text().toULongLong();
}
