#ifndef TARGETSPECTEXT_H
#define TARGETSPECTEXT_H

#include "pursuit/registry.h"

#include <optional>
#include <string>

// A target motion as the command line writes it, read without Qt in the
// syntax the other programs read: its name, then, after a colon, any of its
// parameters as name=value separated by commas ("weave:amplitude=3,period=90");
// parameters not given keep their defaults. A value is a decimal number (a
// minus sign only where the parameter can be below zero, no exponent) within
// the parameter's range, and a whole number where it takes only those.
namespace TargetSpecText {

struct Target
{
    const Pursuit::TargetInfo *target = nullptr;
    Pursuit::TargetParams params;
};

// "drift, weave or jink".
std::string names();
// The target and its parameters; empty with `problem` saying what is wrong
// ("'zig' is not a target motion (drift, weave or jink)").
std::optional<Target> parse(const std::string &text, std::string &problem);

} // namespace TargetSpecText

#endif // TARGETSPECTEXT_H
