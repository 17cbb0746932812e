#ifndef REGISTRYNAMES_H
#define REGISTRYNAMES_H

#include "pursuit/registry.h"

#include <QString>
#include <QStringList>

// The registered laws' and targets' names as the messages list them ("lead
// or pn", "drift, weave or jink"), so that a test of a message holds
// whatever is registered.
namespace RegistryNames {

inline QString listed(const QStringList &names)
{
    if (names.size() < 2)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ")
            + names.constLast();
}

// Every registered law's name, in the order of their numbers.
inline QStringList lawNames()
{
    QStringList names;
    for (const Pursuit::LawInfo &law : Pursuit::laws())
        names.append(QLatin1String(law.name));
    return names;
}

inline QString laws()
{
    return listed(lawNames());
}

inline QString targets()
{
    QStringList names;
    for (const Pursuit::TargetInfo &target : Pursuit::targets())
        names.append(QLatin1String(target.name));
    return listed(names);
}

} // namespace RegistryNames

#endif // REGISTRYNAMES_H
