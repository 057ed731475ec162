#include "tui/form_field.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr int FirstStampYear = 1980; // the years a packed stamp can hold
constexpr int LastStampYear = 2107;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The class of characters a picture position takes; 0 for a literal.
char SlotClass(char p) {
    switch (p) {
    case '9':
    case 'm':
    case 'd':
    case 'y':
    case 'h':
    case 's':
        return '9';
    case '#':
        return '#';
    default:
        return 0;
    }
}

bool IsDigitPlace(char p) {
    return p == '9' || p == '#';
}

std::string BoundText(const FormField &field) {
    std::size_t n = std::min<std::size_t>(*field.Length, field.Capacity);
    return std::string(reinterpret_cast<const char *>(field.Chars), n);
}

void StoreText(const FormField &field, const std::string &text) {
    std::size_t n = std::min(text.size(), field.Capacity);
    std::memcpy(field.Chars, text.data(), n);
    *field.Length = static_cast<std::uint8_t>(n);
}

std::string Fitted(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

std::string Trimmed(const std::string &text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// The picture with every slot blank and the literals in place.
std::string BlankLayout(const std::string &picture) {
    std::string text = picture;
    for (char &c : text)
        if (SlotClass(c)) c = ' ';
    return text;
}

// Writes value, zero-filled, into every run of letter in the picture.
void FillPlaces(const std::string &picture, char letter, int value, std::string &text) {
    for (std::size_t i = 0; i < picture.size();) {
        if (picture[i] != letter) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < picture.size() && picture[end] == letter)
            ++end;
        int rest = value;
        for (std::size_t k = end; k > i; --k) {
            text[k - 1] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        i = end;
    }
}

// The digits at the places of letter, blanks skipped. False for any other
// character there or no digit at all.
bool ReadPlaces(const std::string &picture, const std::string &text, char letter, int &value,
                int &digits) {
    value = 0;
    digits = 0;
    for (std::size_t i = 0; i < picture.size() && i < text.size(); ++i) {
        if (picture[i] != letter || text[i] == ' ') continue;
        if (!IsDigit(text[i]) || digits >= 6) return false;
        value = value * 10 + (text[i] - '0');
        ++digits;
    }
    return digits > 0;
}

bool AllSlotsBlank(const FieldEdit &edit) {
    for (int i : edit.Slots)
        if (edit.Text[static_cast<std::size_t>(i)] != ' ') return false;
    return true;
}

int DaysInMonth(int month, int year) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

bool StoreDate(const FormField &field, const FieldEdit &edit) {
    if (AllSlotsBlank(edit)) {
        StoreText(field, BlankLayout(field.Picture));
        return true;
    }
    int month, day, year, digits;
    if (!ReadPlaces(field.Picture, edit.Text, 'm', month, digits)) return false;
    if (!ReadPlaces(field.Picture, edit.Text, 'd', day, digits)) return false;
    if (!ReadPlaces(field.Picture, edit.Text, 'y', year, digits)) return false;
    if (digits == 2) year += 1900;
    if (year < FirstStampYear || year > LastStampYear || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(month, year))
        return false;
    std::string text = field.Picture;
    FillPlaces(field.Picture, 'm', month, text);
    FillPlaces(field.Picture, 'd', day, text);
    FillPlaces(field.Picture, 'y', year, text);
    StoreText(field, text);
    return true;
}

bool StoreTime(const FormField &field, const FieldEdit &edit) {
    if (AllSlotsBlank(edit)) {
        *field.Blank = true;
        return true;
    }
    int hour, minute, second, digits;
    if (!ReadPlaces(field.Picture, edit.Text, 'h', hour, digits)) return false;
    if (!ReadPlaces(field.Picture, edit.Text, 'm', minute, digits)) return false;
    if (!ReadPlaces(field.Picture, edit.Text, 's', second, digits)) return false;
    if (hour > 23 || minute > 60 || second > 60) return false;
    std::int32_t seconds = hour * 3600 + minute * 60 + second;
    // 23:59:60 or 23:60:00 would reach the next day: a stamp would hold hour 24.
    if (seconds >= 24 * 3600) return false;
    if (field.Lowest != field.Highest && (seconds < field.Lowest || seconds > field.Highest))
        return false;
    *field.Seconds = seconds;
    *field.Blank = false;
    return true;
}

std::int64_t NumberValue(const FormField &field) {
    switch (field.Type) {
    case NumberType::Int16:
        return *field.Int16;
    case NumberType::Byte:
        return *field.Byte;
    default:
        return *field.Int32;
    }
}

void TypeRange(NumberType type, std::int64_t &lowest, std::int64_t &highest) {
    switch (type) {
    case NumberType::Int16:
        lowest = std::numeric_limits<std::int16_t>::min();
        highest = std::numeric_limits<std::int16_t>::max();
        break;
    case NumberType::Byte:
        lowest = 0;
        highest = std::numeric_limits<std::uint8_t>::max();
        break;
    default:
        lowest = std::numeric_limits<std::int32_t>::min();
        highest = std::numeric_limits<std::int32_t>::max();
        break;
    }
}

// A whole number, blanks around it allowed; nothing else.
bool ParseNumber(const std::string &text, std::int64_t &value) {
    std::string t = Trimmed(text);
    std::size_t i = 0;
    bool negative = !t.empty() && t[0] == '-';
    if (negative) i = 1;
    if (i == t.size() || t.size() - i > 12) return false;
    value = 0;
    for (; i < t.size(); ++i) {
        if (!IsDigit(t[i])) return false;
        value = value * 10 + (t[i] - '0');
    }
    if (negative) value = -value;
    return true;
}

bool StoreNumber(const FormField &field, const FieldEdit &edit) {
    std::int64_t value;
    if (!ParseNumber(edit.Text, value)) return false;
    std::int64_t lowest = field.Lowest, highest = field.Highest;
    if (lowest == highest) TypeRange(field.Type, lowest, highest);
    if (value < lowest || value > highest) return false;
    switch (field.Type) {
    case NumberType::Int16:
        *field.Int16 = static_cast<std::int16_t>(value);
        break;
    case NumberType::Byte:
        *field.Byte = static_cast<std::uint8_t>(value);
        break;
    default:
        *field.Int32 = static_cast<std::int32_t>(value);
        break;
    }
    return true;
}

int DigitPlaces(const std::string &picture) {
    return static_cast<int>(std::count_if(picture.begin(), picture.end(), IsDigitPlace));
}

// A number too wide for its picture, whole: grouped by thousands when the
// picture has separators.
std::string WideNumberText(const std::string &picture, const std::string &plain) {
    if (picture.find(',') == std::string::npos) return plain;
    std::size_t start = plain[0] == '-' ? 1 : 0;
    std::string text = plain.substr(0, start);
    std::size_t digits = plain.size() - start;
    for (std::size_t k = 0; k < digits; ++k) {
        if (k > 0 && (digits - k) % 3 == 0) text += ',';
        text += plain[start + k];
    }
    return text;
}

// Right-aligned in the picture's digit places; a separator shows only between
// two digits.
std::string NumberText(const std::string &picture, std::int64_t value) {
    std::string plain = std::to_string(value);
    if (static_cast<int>(plain.size()) > DigitPlaces(picture))
        return WideNumberText(picture, plain);
    std::string text = picture;
    std::size_t next = plain.size();
    for (std::size_t i = text.size(); i > 0; --i) {
        char &c = text[i - 1];
        if (IsDigitPlace(c))
            c = next > 0 ? plain[--next] : ' ';
        else if (c == ',')
            c = ' ';
    }
    for (std::size_t i = 0; i < picture.size(); ++i) {
        if (picture[i] != ',') continue;
        std::size_t left = i, right = i + 1;
        while (left > 0 && !IsDigitPlace(picture[left - 1]))
            --left;
        while (right < picture.size() && !IsDigitPlace(picture[right]))
            ++right;
        if (left > 0 && right < picture.size() && IsDigit(text[left - 1]) && IsDigit(text[right]))
            text[i] = ',';
    }
    return text;
}

} // namespace

std::string ShownFieldText(const FormField &field) {
    switch (field.Kind) {
    case FieldKind::Time: {
        if (*field.Blank) return BlankLayout(field.Picture);
        std::string text = field.Picture;
        std::int32_t s = *field.Seconds;
        FillPlaces(field.Picture, 'h', s / 3600, text);
        FillPlaces(field.Picture, 'm', s % 3600 / 60, text);
        FillPlaces(field.Picture, 's', s % 60, text);
        return text;
    }
    case FieldKind::Number:
        return NumberText(field.Picture, NumberValue(field));
    default:
        return Fitted(BoundText(field), static_cast<std::size_t>(field.Width));
    }
}

void StartFieldEdit(const FormField &field, FieldEdit &edit) {
    edit = FieldEdit{};
    if (field.Kind == FieldKind::Number) {
        std::string plain = std::to_string(NumberValue(field));
        std::size_t cells = std::max<std::size_t>(
            plain.size(), static_cast<std::size_t>(DigitPlaces(field.Picture)));
        char takes = field.Picture.find('#') != std::string::npos ? '#' : '9';
        edit.Text = Fitted(plain, cells);
        for (std::size_t i = 0; i < cells; ++i) {
            edit.Slots.push_back(static_cast<int>(i));
            edit.SlotTakes.push_back(takes);
        }
    } else if (field.Kind == FieldKind::Text && field.Picture.empty()) {
        // All the variable holds, not only what the cells show: an edit must
        // keep what lies beyond them.
        edit.Text = Fitted(BoundText(field), field.Capacity);
        edit.Slots.resize(edit.Text.size());
        for (std::size_t i = 0; i < edit.Text.size(); ++i)
            edit.Slots[i] = static_cast<int>(i);
        edit.SlotTakes.assign(edit.Text.size(), 'X');
        if (field.Capacity > static_cast<std::size_t>(field.Width))
            edit.Cells = static_cast<std::size_t>(field.Width);
    } else {
        edit.Text = ShownFieldText(field);
        for (std::size_t i = 0; i < edit.Text.size(); ++i) {
            char takes = field.Picture.empty() ? 'X' : SlotClass(field.Picture[i]);
            if (!takes) continue;
            edit.Slots.push_back(static_cast<int>(i));
            edit.SlotTakes.push_back(takes);
        }
        edit.FixedLayout = edit.Slots.size() < edit.Text.size();
    }
    edit.Original = edit.Text;
}

std::string EditedFieldCells(const FieldEdit &edit) {
    return edit.Cells == 0 ? edit.Text : edit.Text.substr(edit.Scroll, edit.Cells);
}

bool StoreFieldEdit(const FormField &field, const FieldEdit &edit) {
    if (edit.Text == edit.Original) return true;
    switch (field.Kind) {
    case FieldKind::Date:
        return StoreDate(field, edit);
    case FieldKind::Time:
        return StoreTime(field, edit);
    case FieldKind::Number:
        return StoreNumber(field, edit);
    default:
        StoreText(field, Trimmed(edit.Text));
        return true;
    }
}
