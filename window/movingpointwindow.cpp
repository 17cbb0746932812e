#include "movingpointwindow.h"

#include "pursuit/benchsettings.h"
#include "pursuit/randomsource.h"
#include "pursuit/engagement.h"
#include "windowsettings.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

using Pursuit::EngineRandomSource;

MovingPointWindow::MovingPointWindow()
    : MovingPointWindow(std::make_unique<EngineRandomSource>(EngineRandomSource::systemSeed()))
{
}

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

    p_coeff = Pursuit::StartCoefficient;
    turn_speed = Pursuit::StartTurnSpeed;

    controls->addWidget(new QLabel(QStringLiteral("### Control Panel ###")));

    reset_btn = new QPushButton(QStringLiteral("位置をリセット"));
    connect(reset_btn, &QPushButton::clicked, this, &MovingPointWindow::reset_all_positions);
    controls->addWidget(reset_btn);

    controls->addWidget(new QLabel(QStringLiteral("追尾係数: ")));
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
    params.speed = speed_x;
    return params;
}

Pursuit::SceneSize MovingPointWindow::sceneSize() const
{
    return {sw, sh};
}

Pursuit::RunState MovingPointWindow::runState() const
{
    Pursuit::RunState state;
    state.currentPosP = {current_pos_p.x(), current_pos_p.y()};
    state.lastPosP = {last_pos_p.x(), last_pos_p.y()};
    state.currentPosX = {current_pos_x.x(), current_pos_x.y()};
    state.lastPosX = {last_pos_x.x(), last_pos_x.y()};
    state.angleX = angle_x;
    return state;
}

void MovingPointWindow::setRunState(const Pursuit::RunState &state)
{
    current_pos_p = QPointF(state.currentPosP.x, state.currentPosP.y);
    last_pos_p = QPointF(state.lastPosP.x, state.lastPosP.y);
    current_pos_x = QPointF(state.currentPosX.x, state.currentPosX.y);
    last_pos_x = QPointF(state.lastPosX.x, state.lastPosX.y);
    angle_x = state.angleX;
}

Pursuit::Engagement &MovingPointWindow::engagement()
{
    m_engagement->setParams(guidanceParams());
    m_engagement->setState(runState());
    return *m_engagement;
}
