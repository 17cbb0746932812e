#include "movingpointwindow.h"

#include "randomsource.h"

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
    : QMainWindow(nullptr), m_random(std::move(random))
{
    setWindowTitle(QStringLiteral("Vantorel - Control Panel"));
    resize(1600, 900);

    auto *main_layout = new QHBoxLayout;
    auto *central_widget = new QWidget;
    central_widget->setLayout(main_layout);
    setCentralWidget(central_widget);

    auto *controls = new QVBoxLayout;
    auto *control_panel = new QWidget;
    control_panel->setFixedWidth(300);
    control_panel->setLayout(controls);
    main_layout->addWidget(control_panel);

    p_coeff = 0.75;
    turn_speed = 1.0;

    controls->addWidget(new QLabel(QStringLiteral("### Control Panel ###")));

    reset_btn = new QPushButton(QStringLiteral("位置をリセット"));
    connect(reset_btn, &QPushButton::clicked, this, &MovingPointWindow::reset_all_positions);
    controls->addWidget(reset_btn);

    controls->addWidget(new QLabel(QStringLiteral("追尾係数: ")));
    coeff_label = new QLabel(QString::number(p_coeff, 'f', 2));
    controls->addWidget(coeff_label);
    coeff_slider = new QSlider(Qt::Horizontal);
    coeff_slider->setRange(0, 200);
    coeff_slider->setValue(int(p_coeff * 100));
    // Connected only once the value is set, so construction never relabels.
    connect(coeff_slider, &QSlider::valueChanged, this, &MovingPointWindow::update_params);
    controls->addWidget(coeff_slider);

    controls->addWidget(new QLabel(QStringLiteral("旋回速度: ")));
    turn_label = new QLabel(QString::number(turn_speed, 'f', 1));
    controls->addWidget(turn_label);
    turn_slider = new QSlider(Qt::Horizontal);
    turn_slider->setRange(1, 100);
    turn_slider->setValue(int(turn_speed * 10));
    connect(turn_slider, &QSlider::valueChanged, this, &MovingPointWindow::update_params);
    controls->addWidget(turn_slider);

    controls->addStretch();

    sw = 1280;
    sh = 880;
    scene = new QGraphicsScene(0, 0, sw, sh, this);
    view = new QGraphicsView(scene);
    view->setRenderHint(QPainter::Antialiasing);
    main_layout->addWidget(view);

    init_entities();

    // Created and started last: the first tick always finds both points placed.
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &MovingPointWindow::update_frame);
    timer->start(20);
}

MovingPointWindow::~MovingPointWindow() = default;

Pursuit::GuidanceParams MovingPointWindow::guidanceParams() const
{
    Pursuit::GuidanceParams params;
    params.p_coeff = p_coeff;
    params.turn_speed = turn_speed;
    params.speed_x = speed_x;
    return params;
}
