#include "board/conference.h"

std::uint16_t CurrentConference = 1;
std::uint16_t SourceConference = 1;

std::string ConferenceRowText(std::uint16_t item) {
    std::string n(1, static_cast<char>('0' + item));
    return " " + n + ". Conference Area " + n + ".";
}
