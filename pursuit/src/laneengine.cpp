#include "pursuit/laneengine.h"

#include "lanekernel.h"
#include "pursuit/detmath.h"
#include "pursuit/targetmotion.h"

#include <Random123/philox.h>

#include <algorithm>

namespace Pursuit {

// The kernels' own copies of the tick's constants, checked against their homes.
static_assert(Lanes::TargetStep == TargetStepX && Lanes::JitterMax == TargetJitterMax);
static_assert(Lanes::StartX == ResetTargetX && Lanes::Heading == StartHeading);
static_assert(Lanes::BoostRange == Pursuit::BoostRange
              && Lanes::CaptureDistance == Pursuit::CaptureDistance);
static_assert(Lanes::DegreesPerRadian == DetMath::DegreesPerRadian
              && Lanes::RadiansPerDegree == DetMath::RadiansPerDegree);
static_assert(Lanes::PhiloxMultiplier0 == PHILOX_M4x32_0 && Lanes::PhiloxMultiplier1 == PHILOX_M4x32_1
              && Lanes::PhiloxBump0 == PHILOX_W32_0 && Lanes::PhiloxBump1 == PHILOX_W32_1);

QString engineName(Engine engine)
{
    switch (engine) {
    case Engine::Scalar:
        return QStringLiteral("scalar");
    case Engine::Avx2:
        return QStringLiteral("avx2");
    case Engine::Avx512:
        return QStringLiteral("avx512");
    }
    return {};
}

bool engineSupported(Engine engine)
{
    switch (engine) {
    case Engine::Scalar:
        return true;
    case Engine::Avx2:
        return __builtin_cpu_supports("avx2");
    case Engine::Avx512:
        return __builtin_cpu_supports("avx512f");
    }
    return false;
}

Engine bestEngine()
{
    for (const Engine engine : {Engine::Avx512, Engine::Avx2}) {
        if (engineSupported(engine))
            return engine;
    }
    return Engine::Scalar;
}

int laneCount(Engine engine)
{
    switch (engine) {
    case Engine::Scalar:
        return 1;
    case Engine::Avx2:
        return 4;
    case Engine::Avx512:
        return 8;
    }
    return 1;
}

namespace {

Lanes::Job kernelJob(const CellJob &job)
{
    Lanes::Job kernel{};
    kernel.coefficient = job.params.coefficient;
    kernel.turnSpeed = job.params.turnSpeed;
    kernel.speed = job.params.speed;
    kernel.speedDivisor = std::max(job.params.speed, MinSpeedDivisor);
    kernel.width = job.scene.width;
    kernel.resetLow = ResetMargin;
    kernel.resetHigh = job.scene.height - ResetMargin;
    kernel.seed = job.seed;
    kernel.cell = job.cell;
    kernel.domain = job.domain;
    kernel.firstEngagement = quint32(job.firstEngagement);
    kernel.engagements = quint32(job.engagements);
    kernel.trackClosest = job.trackClosest;
    kernel.fixedStart = job.fixedStart;
    kernel.targetStartY = job.targetStartY;
    kernel.interceptorStartY = job.interceptorStartY;
    return kernel;
}

} // namespace

void runCell(const CellJob &job, Engine engine, EngagementOutcome *outcomes)
{
    switch (engine) {
    case Engine::Avx512:
        Lanes::runAvx512(kernelJob(job), outcomes);
        return;
    case Engine::Avx2:
        Lanes::runAvx2(kernelJob(job), outcomes);
        return;
    case Engine::Scalar:
        break;
    }
    for (int i = 0; i < job.engagements; ++i)
        outcomes[i] = runEngagement(job, quint32(job.firstEngagement + i));
}

void evaluate(MathFunction function, Engine engine, const double *a, const double *b, double *out,
              int count)
{
    switch (engine) {
    case Engine::Avx512:
        Lanes::mathAvx512(int(function), a, b, out, count);
        return;
    case Engine::Avx2:
        Lanes::mathAvx2(int(function), a, b, out, count);
        return;
    case Engine::Scalar:
        break;
    }
    for (int i = 0; i < count; ++i) {
        switch (function) {
        case MathFunction::Atan2:
            out[i] = DetMath::atan2(a[i], b[i]);
            break;
        case MathFunction::Sin:
            out[i] = DetMath::sin(a[i]);
            break;
        case MathFunction::Cos:
            out[i] = DetMath::cos(a[i]);
            break;
        case MathFunction::Fmod:
            out[i] = DetMath::fmod(a[i], b[i]);
            break;
        case MathFunction::Sqrt:
            out[i] = DetMath::sqrt(a[i]);
            break;
        }
    }
}

namespace Lanes {

int jitterAfterRejections(const Job &job, std::uint32_t engagement, std::uint32_t tick)
{
    CounterRandomSource random({job.seed, StreamKey::Domain(job.domain), job.cell, engagement});
    random.seekTick(tick);
    random.uniform();
    return random.uniformInt(-TargetJitterMax, TargetJitterMax);
}

} // namespace Lanes

} // namespace Pursuit
