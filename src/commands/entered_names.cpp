/*
 * Gathers the DOS names from the board's data files into one sorted array and answers which other
 * area holds a name already. ReadEnteredNames has to come before the first question, as it fills
 * the array and sorts it once at the end. Names entered afterwards go through NoteEnteredName into
 * a map beside it, so the array stays sorted, and OtherAreaWithName weighs both.
 */
#include "commands/entered_names.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/cp437.h"
#include "board/area_dir.h"
#include "board/conference.h"
#include "commands/board_read.h"

namespace {

EnteredNames::Mark MarkOf(std::string_view dosName, AreaPlace place) {
    EnteredNames::Mark mark{};
    const std::string name = UpCaseName(dosName);
    // The blanks give names of any length one fixed form that memcmp can compare: "A.ZIP" is
    // followed by ten. There is no closing zero, and a name is cut at 15 characters.
    std::memset(mark.Name, ' ', sizeof mark.Name);
    std::memcpy(mark.Name, name.data(), std::min(name.size(), sizeof mark.Name));
    mark.Conference = static_cast<std::uint8_t>(place.Conference);
    mark.Area = static_cast<std::uint8_t>(place.Area);
    return mark;
}

bool SameName(const EnteredNames::Mark &a, const EnteredNames::Mark &b) {
    return std::memcmp(a.Name, b.Name, sizeof a.Name) == 0;
}

void ReadAreaNames(EnteredNames &names, DataFileReading &reading, AreaPlace place,
                   const AreaRecord &record) {
    if (!OpenDataFileReading(DataFileName(record), reading)) return;
    std::size_t count = 0;
    while (ReadNextRecords(reading, count))
        for (std::size_t k = 0; k < count; ++k)
            names.Sorted.push_back(MarkOf(reading.Block[k].DosName.Text(), place));
    CloseDataFileReading(reading);
}

} // namespace

bool EnteredNames::Mark::operator<(const Mark &other) const {
    const int byName = std::memcmp(Name, other.Name, sizeof Name);
    if (byName != 0) return byName < 0;
    return Conference != other.Conference ? Conference < other.Conference : Area < other.Area;
}

void ReadEnteredNames(EnteredNames &names) {
    if (names.Read) return;
    names.Read = true;
    DataFileReading reading;
    for (std::uint16_t conference = 1; conference <= ConferenceCount; ++conference) {
        AreaDirContents contents;
        ReadConferenceAreas(conference, contents);
        for (std::size_t k = 0; k < contents.Areas.size(); ++k)
            ReadAreaNames(names, reading, {conference, static_cast<std::uint16_t>(k + 1)},
                          contents.Areas[k]);
    }
    std::sort(names.Sorted.begin(), names.Sorted.end());
}

bool OtherAreaWithName(const EnteredNames &names, std::string_view dosName, AreaPlace here,
                       AreaPlace &other) {
    // Its place is 0, 0, below any real one, as both count from 1, so lower_bound lands on the
    // first mark of the name.
    const EnteredNames::Mark wanted = MarkOf(dosName, {});
    bool found = false;
    const auto consider = [&](const EnteredNames::Mark &mark) {
        if (!SameName(mark, wanted) ||
            (mark.Conference == here.Conference && mark.Area == here.Area))
            return;
        const AreaPlace place{mark.Conference, mark.Area};
        // The lowest place wins whatever the order of asking, since a noted name may lie in an
        // earlier area than those read.
        if (!found || place.Conference < other.Conference ||
            (place.Conference == other.Conference && place.Area < other.Area))
            other = place;
        found = true;
    };
    for (auto at = std::lower_bound(names.Sorted.begin(), names.Sorted.end(), wanted);
         at != names.Sorted.end() && SameName(*at, wanted); ++at)
        consider(*at);
    if (const auto noted = names.Noted.find(UpCaseName(dosName)); noted != names.Noted.end())
        consider(MarkOf(dosName, noted->second));
    return found;
}

void NoteEnteredName(EnteredNames &names, std::string_view dosName, AreaPlace here) {
    // emplace leaves a name already noted as it is, so the first area stays.
    names.Noted.emplace(UpCaseName(dosName), here);
}
