/*
 * Builds the control panel, the scene and the timer, and links the window's public fields to the
 * core engagement. Before each call into the core, engagement() compares the gains, X's speed, the
 * model and the points with what the engagement holds, and passes on only what differs. After a
 * tick, showState() writes the engagement's state back into the fields and keeps a copy, so
 * fieldsMoved() can detect an edit made from outside between ticks. drawFrom() rebuilds the
 * engagement on another random source, keeping its law, target and model. replayJob() turns the
 * present settings into a headless cell job.
 */
#include "movingpointwindow.h"

#include "pursuit/basespeed.h"
#include "pursuit/benchsettings.h"
#include "pursuit/counterrandom.h"
#include "pursuit/engagement.h"
#include "pursuit/randomsource.h"
#include "pursuit/cellsliders.h"
#include "windowsettings.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>
#include <stdexcept>

using Pursuit::EngineRandomSource;

namespace {

// The first slider's caption with the bench's own law.
const QString LeadGainCaption = QStringLiteral("追尾係数: ");

// Another law's caption: its gain's title, capitalised, as the lead law's
// caption is written ("Navigation constant: ").
QString gainCaption(const Pursuit::LawInfo &law)
{
    // The lead law keeps its own fixed caption instead of one built from its gain title.
    if (law.id == Pursuit::LeadLawId)
        return LeadGainCaption;
    QString title = QString::fromUtf8(law.gainTitle);
    // Only the first character is upper-cased: a title "navigation constant" becomes "Navigation
    // constant: ". An empty title leaves just ": ".
    if (!title.isEmpty())
        title[0] = title[0].toUpper();
    return title + QStringLiteral(": ");
}

// Whether two values are the same to the bit: a field set from outside to a
// value equal but not identical to the one shown (-0.0 for 0.0) is taken in.
bool sameBits(double a, double b)
{
    // Unlike ==, memcmp tells -0.0 from 0.0. It also treats a NaN as equal to an identical NaN,
    // where == would report a NaN field as changed on every call.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

MovingPointWindow::MovingPointWindow()
    : MovingPointWindow(std::make_unique<EngineRandomSource>(EngineRandomSource::systemSeed()))
{
}

// m_random is declared before m_engagement in the class, so it is already set when the engagement
// is built on *m_random.
MovingPointWindow::MovingPointWindow(std::unique_ptr<Pursuit::RandomSource> random)
    : QMainWindow(nullptr), m_random(std::move(random)),
      m_engagement(std::make_unique<Pursuit::Engagement>(Pursuit::SceneSize{}, *m_random))
{
    setWindowTitle(QStringLiteral("Vantorel - Control Panel"));
    resize(WindowSettings::WindowWidth, WindowSettings::WindowHeight);

    auto *main_layout = new QHBoxLayout;
    auto *central_widget = new QWidget;
    central_widget->setLayout(main_layout);
    setCentralWidget(central_widget);

    auto *controls = new QVBoxLayout;
    auto *control_panel = new QWidget;
    control_panel->setFixedWidth(WindowSettings::ControlPanelWidth);
    control_panel->setLayout(controls);
    main_layout->addWidget(control_panel);

    // The gains are set before the sliders are built, so each label and slider position is derived
    // from these start values.
    p_coeff = Pursuit::StartCoefficient;
    turn_speed = Pursuit::StartTurnSpeed;

    controls->addWidget(new QLabel(QStringLiteral("### Control Panel ###")));

    reset_btn = new QPushButton(QStringLiteral("位置をリセット"));
    connect(reset_btn, &QPushButton::clicked, this, &MovingPointWindow::reset_all_positions);
    controls->addWidget(reset_btn);

    m_coeffCaption = new QLabel(LeadGainCaption);
    controls->addWidget(m_coeffCaption);
    coeff_label = new QLabel(QString::fromStdString(Pursuit::CoefficientSlider.valueText(p_coeff)));
    controls->addWidget(coeff_label);
    coeff_slider = new QSlider(Qt::Horizontal);
    coeff_slider->setRange(Pursuit::CoefficientSlider.minimum, Pursuit::CoefficientSlider.maximum);
    coeff_slider->setValue(Pursuit::CoefficientSlider.position(p_coeff));
    // Connected only once the value is set, so construction never relabels.
    connect(coeff_slider, &QSlider::valueChanged, this, &MovingPointWindow::update_params);
    controls->addWidget(coeff_slider);

    controls->addWidget(new QLabel(QStringLiteral("旋回速度: ")));
    turn_label = new QLabel(QString::fromStdString(Pursuit::TurnSpeedSlider.valueText(turn_speed)));
    controls->addWidget(turn_label);
    turn_slider = new QSlider(Qt::Horizontal);
    turn_slider->setRange(Pursuit::TurnSpeedSlider.minimum, Pursuit::TurnSpeedSlider.maximum);
    turn_slider->setValue(Pursuit::TurnSpeedSlider.position(turn_speed));
    connect(turn_slider, &QSlider::valueChanged, this, &MovingPointWindow::update_params);
    controls->addWidget(turn_slider);

    controls->addStretch();

    sw = Pursuit::SceneWidth;
    sh = Pursuit::SceneHeight;
    // The scene rectangle starts at the origin and spans the core's scene size, the same size that
    // sceneSize() later reports.
    scene = new QGraphicsScene(0, 0, sw, sh, this);
    view = new QGraphicsView(scene);
    view->setRenderHint(QPainter::Antialiasing);
    main_layout->addWidget(view);

    init_entities();

    // Created and started last: the first tick always finds both points placed.
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &MovingPointWindow::update_frame);
    timer->start(Pursuit::TickInterval);
}

MovingPointWindow::~MovingPointWindow() = default;

Pursuit::GuidanceParams MovingPointWindow::guidanceParams() const
{
    Pursuit::GuidanceParams params;
    params.gain = p_coeff;
    params.turnSpeed = turn_speed;
    // The window sets no law parameter: the law flies at its defaults.
    params.law = Pursuit::defaultParams(*Pursuit::lawInfo(law()));
    return params;
}

Pursuit::SceneSize MovingPointWindow::sceneSize() const
{
    return {sw, sh};
}

Pursuit::RunState MovingPointWindow::fieldState() const
{
    Pursuit::RunState state;
    state.currentPosP = {current_pos_p.x(), current_pos_p.y()};
    state.lastPosP = {last_pos_p.x(), last_pos_p.y()};
    state.currentPosX = {current_pos_x.x(), current_pos_x.y()};
    state.lastPosX = {last_pos_x.x(), last_pos_x.y()};
    state.angleX = angle_x;
    return state;
}

bool MovingPointWindow::fieldsMoved() const
{
    // A field counts as moved when either coordinate differs, bit for bit, from what showState()
    // last wrote there.
    const auto moved = [](const QPointF &field, const Pursuit::Vec2 &shown) {
        return !sameBits(field.x(), shown.x) || !sameBits(field.y(), shown.y);
    };
    return moved(current_pos_p, m_shown.currentPosP) || moved(last_pos_p, m_shown.lastPosP)
            || moved(current_pos_x, m_shown.currentPosX) || moved(last_pos_x, m_shown.lastPosX)
            || !sameBits(angle_x, m_shown.angleX);
}

void MovingPointWindow::showState(const Pursuit::RunState &state)
{
    current_pos_p = QPointF(state.currentPosP.x, state.currentPosP.y);
    last_pos_p = QPointF(state.lastPosP.x, state.lastPosP.y);
    current_pos_x = QPointF(state.currentPosX.x, state.currentPosX.y);
    last_pos_x = QPointF(state.lastPosX.x, state.lastPosX.y);
    angle_x = state.angleX;
    m_shown = state;
}

Pursuit::EngagementParams MovingPointWindow::liveEngagementParams() const
{
    return Pursuit::withInterceptorSpeed(m_engagementParams, speed_x);
}

Pursuit::Engagement &MovingPointWindow::engagement()
{
    // X's base speed set between ticks is the window's parameter from now on.
    m_engagementParams = Pursuit::withInterceptorSpeed(m_engagementParams, speed_x);
    // During a replay the job's gains override the sliders. The gains, the turn speed and the
    // whole law-parameter struct are compared bit for bit, so setParams runs only when something
    // actually differs.
    const Pursuit::GuidanceParams gains = m_replay ? m_replay->job.params : guidanceParams();
    const Pursuit::GuidanceParams &held = m_engagement->params();
    if (!sameBits(gains.gain, held.gain) || !sameBits(gains.turnSpeed, held.turnSpeed)
        || std::memcmp(&gains.law, &held.law, sizeof gains.law) != 0)
        m_engagement->setParams(gains);
    // The model before the points: a new approach begins from the state the
    // engagement held, as it did when the model was set.
    const Pursuit::EngagementParams &model =
            m_replay ? m_replay->job.engagement : m_engagementParams;
    if (model != m_engagement->engagementParams())
        m_engagement->setEngagementParams(model);
    // The fields' state is pushed in on the first call after construction or a rebuild, or after
    // an outside edit. Otherwise the engagement keeps the state it already holds.
    if (!m_stateHeld || fieldsMoved()) {
        m_shown = fieldState();
        m_engagement->setState(m_shown);
        m_stateHeld = true;
    }
    return *m_engagement;
}

void MovingPointWindow::drawFrom(Pursuit::RandomSource &random)
{
    // These are read before the assignment below destroys the old engagement, so the rebuilt one
    // keeps the same law, target and model.
    const int law = m_engagement->law();
    const int target = m_engagement->target();
    const Pursuit::TargetParams params = m_engagement->targetParams();
    const Pursuit::EngagementParams model = m_engagement->engagementParams();
    // The new engagement starts with the fields' gains even during a replay. The next engagement()
    // call replaces them with the job's gains if they differ.
    m_engagement = std::make_unique<Pursuit::Engagement>(sceneSize(), random, guidanceParams());
    m_engagement->setLaw(law);
    m_engagement->setTarget(target, params);
    m_engagement->setEngagementParams(model);
    // Cleared so the next engagement() pushes the fields' points and heading into the rebuilt
    // engagement.
    m_stateHeld = false;
}

Pursuit::RandomSource &MovingPointWindow::randomSource() const
{
    // The replay's stream exists only between startReplay() and endReplay(). At all other times
    // draws come from the program's source.
    return m_replayRandom ? *m_replayRandom : *m_random;
}

int MovingPointWindow::law() const
{
    return m_engagement->law();
}

int MovingPointWindow::target() const
{
    return m_engagement->target();
}

const Pursuit::TargetParams &MovingPointWindow::targetParams() const
{
    return m_engagement->targetParams();
}

const Pursuit::SliderScale &MovingPointWindow::gainScale() const
{
    return Pursuit::lawInfo(law())->gainScale;
}

void MovingPointWindow::setLaw(int law)
{
    const Pursuit::LawInfo *info = Pursuit::lawInfo(law);
    // An unknown law throws before anything changes, so the slider and the engagement stay
    // consistent.
    if (!info)
        throw std::invalid_argument("no such law");
    // The outgoing law's slider position is stored under its own number before the switch, so
    // choosing that law again restores it.
    m_gainPositions.insert(this->law(), coeff_slider->value());
    m_engagement->setLaw(law);

    const Pursuit::SliderScale &scale = info->gainScale;
    m_coeffCaption->setText(gainCaption(*info));
    {
        // Relabelled once, below, not at each step of the range's change.
        const QSignalBlocker blocker(coeff_slider);
        coeff_slider->setRange(scale.minimum, scale.maximum);
        // The value is the stored position for this law or, the first time, the position of its
        // start gain. The blocker also swallows any change signal that setRange might emit by
        // clamping the old value.
        coeff_slider->setValue(m_gainPositions.value(law, scale.position(info->startGain)));
    }
    // A single update_params() then reads the new slider position under the new law's scale.
    update_params();
}

void MovingPointWindow::setTarget(int target, const Pursuit::TargetParams &params)
{
    m_engagement->setTarget(target, params);
}

void MovingPointWindow::placeMarkers()
{
    placeTargetMarker({current_pos_p.x(), current_pos_p.y()});
    placeInterceptorMarker({current_pos_x.x(), current_pos_x.y()});
}

Pursuit::CellJob MovingPointWindow::replayJob(std::uint64_t seed, std::uint32_t engagement,
                                              const std::optional<StartHeights> &start) const
{
    Pursuit::CellJob job;
    job.law = law();
    job.params.law = guidanceParams().law;
    job.target = target();
    job.targetParams = targetParams();
    job.engagement = liveEngagementParams();
    // The gain and turn speed are set from the sliders' integer positions, not from p_coeff and
    // turn_speed, so the cell matches the one a sweep builds at those positions.
    Pursuit::CellSliders::setAt(job, Pursuit::CellRole::Gain, gainScale(), coeff_slider->value());
    Pursuit::CellSliders::setAt(job, Pursuit::CellRole::TurnSpeed, Pursuit::TurnSpeedSlider,
                                turn_slider->value());
    job.scene = sceneSize();
    job.seed = seed;
    job.firstEngagement = 0;
    // The job runs engagements 0 through `engagement`: an engagement of 4 gives a count of 5.
    job.engagements = int(engagement) + 1;
    bool placed = false;
    // An envelope cell is keyed by the two starting heights. A sweep cell is keyed by the two
    // slider positions.
    if (start) {
        job.domain = Pursuit::StreamKey::EnvelopeCell;
        Pursuit::CellSliders::set(job, Pursuit::CellRole::TargetStartY, start->target);
        Pursuit::CellSliders::set(job, Pursuit::CellRole::InterceptorStartY, start->interceptor);
        placed = Pursuit::CellSliders::place(job, start->target, start->interceptor);
    } else {
        job.domain = Pursuit::StreamKey::SweepCell;
        placed = Pursuit::CellSliders::place(job, coeff_slider->value(), turn_slider->value());
    }
    // If place() rejects the key, no job is returned.
    if (!placed)
        throw std::invalid_argument("a starting height too far from 0 for a stream's cell");
    return job;
}
