/*
 * Exposes the registries of guidance laws, target motions and engagement parameters to Python as
 * lists of dicts, and exposes plugin loading. Each list function builds dicts from Pursuit's
 * registry records. For laws and targets it adds the plugin file of origin. listed() wraps each
 * list in a RunLock of use Run before reading, and loading goes through loadPlugins, which shares
 * that lock's header.
 */
#include "bindings.h"
#include "runlock.h"

#include "pursuit/engagementparams.h"
#include "pursuit/gridaxis.h"
#include "pursuit/plugins.h"
#include "pursuit/registry.h"

#include <pybind11/stl.h>

#include <string>

namespace py = pybind11;

namespace Binding {

namespace {

// The file of the plugin that registered it, None for a built-in one.
py::object pluginFile(const Pursuit::PluginOrigin *origin)
{
    return origin ? py::object(py::str(origin->file)) : py::object(py::none());
}

// A value on a slider's scale: its range, the step between its positions.
void addScale(py::dict &entry, const Pursuit::SliderScale &scale)
{
    // The slider's integer positions are turned into values by the scale, and the step is one
    // position. A divisor of 100 gives a step of 0.01.
    entry["minimum"] = scale.value(scale.minimum);
    entry["maximum"] = scale.value(scale.maximum);
    entry["step"] = 1.0 / scale.divisor;
}

py::dict gainEntry(const Pursuit::LawInfo &law)
{
    py::dict gain;
    gain["name"] = law.gainName;
    gain["title"] = law.gainTitle;
    gain["unit"] = law.gainUnit;
    addScale(gain, law.gainScale);
    gain["default"] = law.startGain;
    // The sweep entry is the default gain axis written as range text, the form range() accepts
    // back.
    gain["sweep"] = Pursuit::GridAxis::defaultGains(law).rangeText();
    return gain;
}

py::list lawList()
{
    py::list list;
    for (const Pursuit::LawInfo &law : Pursuit::laws()) {
        py::dict entry;
        entry["name"] = law.name;
        entry["title"] = law.title;
        entry["description"] = law.description;
        // A law has one gain, returned as a one-item tuple.
        entry["gains"] = py::make_tuple(gainEntry(law));
        entry["plugin"] = pluginFile(Pursuit::lawOrigin(law.id));
        list.append(entry);
    }
    return list;
}

py::dict targetParameterEntry(const Pursuit::TargetParameter &parameter)
{
    py::dict entry;
    entry["name"] = parameter.name;
    entry["unit"] = parameter.unit;
    entry["minimum"] = parameter.minimum;
    entry["maximum"] = parameter.maximum;
    entry["default"] = parameter.defaultValue;
    entry["whole"] = parameter.whole;
    entry["description"] = parameter.description;
    return entry;
}

py::list targetList()
{
    py::list list;
    for (const Pursuit::TargetInfo &target : Pursuit::targets()) {
        py::list parameters;
        // Only the first parameterCount entries of the target's parameters are read.
        for (int p = 0; p < target.parameterCount; ++p)
            parameters.append(targetParameterEntry(target.parameters[p]));
        py::dict entry;
        entry["name"] = target.name;
        entry["title"] = target.title;
        entry["description"] = target.description;
        entry["parameters"] = parameters;
        entry["plugin"] = pluginFile(Pursuit::targetOrigin(target.id));
        list.append(entry);
    }
    return list;
}

py::list parameterList()
{
    py::list list;
    for (const Pursuit::EngagementParameterInfo &parameter : Pursuit::engagementParameters()) {
        py::dict entry;
        entry["name"] = parameter.name;
        entry["title"] = parameter.title;
        entry["unit"] = parameter.unit;
        addScale(entry, parameter.scale);
        entry["default"] = parameter.defaultValue;
        entry["description"] = parameter.description;
        // The group is written by name, not as its enum value.
        entry["group"] = Pursuit::parameterGroupName(parameter.group);
        list.append(entry);
    }
    return list;
}

// As --plugin FILE loads it (after the plugins of the search path), with
// the programs' message as ValueError; it waits for the runs in flight.
void loadPlugin(const std::string &path)
{
    // This is the same call cellarguments.cpp makes with "plugins", here with "path", the keyword
    // load_plugin takes.
    loadPlugins({path}, "path");
}

// The registries are read while no plugin loads.
template<py::list (*list)()>
py::list listed()
{
    // The lock is held while the whole list is built, so a plugin cannot load halfway through a
    // read.
    const RunLock lock(RunLock::Use::Run);
    return list();
}

} // namespace

void addRegistry(py::module_ &module)
{
    // The list functions take no arguments, and each call builds fresh dicts from the registries
    // as they then stand.
    module.def("laws", &listed<&lawList>, "Every guidance law, built-in then plugins', as dicts.");
    module.def("targets", &listed<&targetList>, "Every target motion, built-in then plugins', as dicts.");
    module.def("parameters", &listed<&parameterList>, "Every engagement parameter, as dicts.");
    module.def("load_plugin", &loadPlugin, py::arg("path"),
               "Loads a plugin as --plugin does; ValueError with the programs' message.");
}

} // namespace Binding
