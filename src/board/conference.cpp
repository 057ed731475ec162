/*
 * Keeps two conference numbers, both starting at 1, and builds their texts; the single digit needs
 * item below 10.
 */
#include "board/conference.h"

std::uint16_t CurrentConference = 1;
std::uint16_t SourceConference = 1;

std::string ConferenceName(std::uint16_t item) {
    return "Conference Area " + std::string(1, static_cast<char>('0' + item));
}

std::string ConferenceRowText(std::uint16_t item) {
    return " " + std::string(1, static_cast<char>('0' + item)) + ". " + ConferenceName(item) + ".";
}
