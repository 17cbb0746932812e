#include "pursuit/randomsource.h"

namespace Pursuit {

EngineRandomSource::EngineRandomSource(quint64 seed)
    : m_engine(seed)
{
}

quint64 EngineRandomSource::systemSeed()
{
    std::random_device device;
    return (quint64(device()) << 32) ^ quint64(device());
}

} // namespace Pursuit
