#ifndef ENGAGEMENTCAPTION_H
#define ENGAGEMENTCAPTION_H

#include "pursuit/engagementparams.h"
#include "pursuit/registry.h"

#include <QString>
#include <QStringList>

class MovingPointWindow;

// What the window shows, in words: the law, the target motion with its
// parameters, the gains and the engagement parameters not at their
// defaults. The status bar shows each as a field of its own; a saved
// picture carries them on one line, separated by " | ".
class EngagementCaption
{
public:
    // The window's law, target, slider values and engagement parameters: a
    // replay's too, which runs on them.
    explicit EngagementCaption(const MovingPointWindow &window);

    // "Lead", "Proportional navigation".
    QString law() const;
    // "Drift"; "Weave (amplitude 3, period 90)": every parameter, given or not.
    QString target() const;
    // "tracking coefficient 0.75, turn speed 1.0".
    QString gains() const;
    // "noise 2.00 scene units, lag 3.0 ticks"; empty at the defaults.
    QString engagement() const;

    // The fields above that are not empty, in that order.
    QStringList fields() const;
    // The fields on one line: "Lead | Drift | tracking coefficient 0.75, turn speed 1.0".
    QString text() const;

    static QString separator() { return QStringLiteral(" | "); }

private:
    const Pursuit::LawInfo &m_law;
    const Pursuit::TargetInfo &m_target;
    Pursuit::TargetParams m_targetParams;
    double m_gain;
    double m_turnSpeed;
    Pursuit::EngagementParams m_engagement;
};

#endif // ENGAGEMENTCAPTION_H
