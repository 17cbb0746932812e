#ifndef PARAMETERTEXT_H
#define PARAMETERTEXT_H

#include "pursuit/engagementparams.h"

#include <string>

// An engagement parameter as the command line writes it, read without Qt:
// NAME=VALUE, NAME one of the engagement parameters and VALUE a decimal
// number on the parameter's scale exactly as its slider takes it (at most
// its decimals, further digits only zeros, a minus sign only where the scale
// goes below zero, no exponent), within its range.
class ParameterText
{
public:
    // Reads `text` into the parameters; false with `problem` saying what is
    // wrong ("'speed' is not an engagement parameter (target_speed, ...)").
    // A parameter given before is refused.
    bool apply(const std::string &text, std::string &problem);

    const Pursuit::EngagementParams &params() const { return m_params; }

    // "target_speed, jitter_max, ..."
    static std::string names();

private:
    Pursuit::EngagementParams m_params = Pursuit::defaultEngagementParams();
    bool m_given[Pursuit::MaxEngagementParameters] = {};
};

#endif // PARAMETERTEXT_H
