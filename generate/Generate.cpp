/*
 * Checks a generator's settings against its declaration, then runs the generator into a sequence
 * table. settingsProblem reports the first fault it meets as one line, in this order: the slot
 * range, the LED mask, that there is one value per parameter, then each parameter's bounds in
 * declaration order. generateInto relies on those checks having passed: it paints through a Canvas
 * limited to the range, can move the table's active end, and then reports flashes for the whole
 * table.
 */
#include "Generate.h"

namespace generate {

std::string settingsProblem(const GeneratorDeclaration& generator, const Settings& settings) {
    const Range& range = settings.range;
    // first is tested against SLOT_COUNT before SLOT_COUNT - first is taken, so the subtraction
    // cannot wrap, and comparing count with the room left avoids computing first + count.
    if (range.count == 0 || range.first >= SLOT_COUNT || range.count > SLOT_COUNT - range.first)
        return "--slots: the slots must lie within 0..75";
    if (range.leds == 0)
        return "--leds: at least one LED";
    if (settings.values.size() != generator.parameters.size())
        return "the settings do not fit " + std::string(generator.name);
    for (size_t i = 0; i < generator.parameters.size(); ++i) {
        const ParameterDeclaration& parameter = generator.parameters[i];
        const std::string option = "--" + std::string(parameter.name);
        // For colours the bounds limit how many colours there are; the colours' entry in values is
        // not checked.
        if (parameter.kind == ParameterKind::colours) {
            const int count = int(settings.colours.size());
            if (count < parameter.lowest || count > parameter.highest)
                return option + ": " + std::string(generator.name) + " takes " +
                       rangeText(parameter) + ", not " + std::to_string(count);
        } else if (settings.values[i] < parameter.lowest ||
                   settings.values[i] > parameter.highest) {
            return option + ": " + std::string(generator.name) + " takes " + rangeText(parameter);
        }
    }
    return "";
}

Generated generateInto(SequenceTable& table, const GeneratorDeclaration& generator,
                       const Settings& settings, bool setLast) {
    Canvas canvas(table, settings.range.first, settings.range.count, settings.range.leds);
    generator.paint(settings, canvas);
    if (setLast)
        table.setActiveSlots(int32_t(settings.range.first + settings.range.count));
    // The show is read after painting and after setActiveSlots, so the flash check sees the new
    // pattern together with the rest of the table.
    const playback::Show show = playback::showOf(table);
    Generated result;
    result.flashes = playback::flashStretches(show);
    result.warning = playback::flashWarning(result.flashes, show.active.size());
    return result;
}

} // namespace generate
