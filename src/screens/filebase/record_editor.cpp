#include "screens/filebase/record_editor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "board/entry_file.h"
#include "describe/describe.h"
#include "dos/date_time.h"
#include "tui/colours.h"
#include "tui/console.h"
#include "tui/form.h"
#include "tui/keys.h"
#include "tui/screen_helpers.h"

namespace {

constexpr const char *DatePicture = "mm/dd/yyyy";
constexpr const char *TimePicture = "hh:mm:ss";
// Fields counted from 0.
constexpr int DosNameField = 0;
constexpr int FilePathField = 6;
constexpr int DescriptionField = 7;

// One stamp as the form holds it, and as it stood when the form opened.
struct StampFields {
    std::uint32_t Original = 0;
    ShortString<10> Date{};
    std::string OriginalDate;
    std::int32_t Time = 0;
    std::int32_t OriginalTime = 0;
    bool TimeBlank = false;
};

// The date blank-filled (" 3/ 5/1980"), the time in seconds since midnight.
void StartStamp(std::uint32_t stamp, StampFields &s) {
    DateTime dt;
    UnpackTime(stamp, dt);
    char text[16];
    std::snprintf(text, sizeof text, "%2d/%2d/%4d", dt.Month, dt.Day, dt.Year);
    s.Original = stamp;
    s.Date.Assign(text);
    s.OriginalDate = s.Date.Text();
    s.Time = dt.Hour * 3600 + dt.Min * 60 + dt.Sec;
    s.OriginalTime = s.Time;
}

// The digits at the places of letter in the date picture, blanks skipped;
// false when there are none.
bool ReadDatePlaces(const std::string &text, char letter, int &value) {
    const std::string picture = DatePicture;
    int digits = 0;
    value = 0;
    for (std::size_t i = 0; i < picture.size() && i < text.size(); ++i) {
        if (picture[i] != letter || text[i] < '0' || text[i] > '9') continue;
        value = value * 10 + (text[i] - '0');
        ++digits;
    }
    return digits > 0;
}

// Only what the operator changed is packed anew; a half the form does not hold
// (a blank date or time) or did not change stays bit for bit, which also keeps
// stamps whose fields the form cannot show in range.
std::uint32_t RebuiltStamp(const StampFields &s) {
    std::uint32_t date = s.Original >> 16;
    std::uint32_t time = s.Original & 0xFFFF;
    std::string text = s.Date.Text();
    int month, day, year;
    if (text != s.OriginalDate && ReadDatePlaces(text, 'm', month) &&
        ReadDatePlaces(text, 'd', day) && ReadDatePlaces(text, 'y', year))
        date = PackTime(DateTime{year, month, day, 0, 0, 0}) >> 16;
    if (!s.TimeBlank && s.Time != s.OriginalTime) {
        DateTime dt{1980, 1, 1, s.Time / 3600, s.Time % 3600 / 60, s.Time % 60};
        time = PackTime(dt) & 0xFFFF;
    }
    return date << 16 | time;
}

// The DOS file's size when it opens for reading and writing; it is not changed.
bool LookUpDosFile(const FileRecord &rec, std::int32_t &size) {
    std::int64_t bytes = 0;
    if (!EntryFileOpens(rec, &bytes)) return false;
    // The field holds 32 bits; a larger file shows the largest size it can.
    size = bytes > std::numeric_limits<std::int32_t>::max()
               ? std::numeric_limits<std::int32_t>::max()
               : static_cast<std::int32_t>(bytes);
    return true;
}

// What kept F2 from reading an archive is noted once in a run, not at every
// archive; the lists are read all the same.
bool GapNoted = false;

void NoteDescribeGap(DescribeGap gap) {
    if (gap == DescribeGap::None || GapNoted) return;
    GapNoted = true;
    if (gap == DescribeGap::NoUnarchiver) {
        ShowNote({"ARJ, ARC and ZOO Need The Unarchiver: apt-get install unar"});
        return;
    }
    const std::string place = HelperProgramPlace("vfedit-describe");
    ShowNote({"The Description Reader Is Missing:", place});
}

// F2: the description the entry's DOS file carries, or that its directory's
// lists hold for it. The file is named as the form stands: the name and path
// stored so far, or the text of whichever of them is being edited.
bool DescribeFromFile(const FileRecord &rec, int field, std::string &text) {
    auto edited = [&](int which, const std::string &stored) {
        if (field != which) return stored;
        return text.substr(std::min(text.find_first_not_of(' '), text.size()));
    };
    const std::string dosName = FullDosName(edited(FilePathField, rec.FilePath.Text()),
                                            edited(DosNameField, rec.DosName.Text()));
    // The screen stays as it is while the reader's child runs; an end signal
    // meanwhile ends the program as at a key wait, the form's edits dropped.
    DescribeWait wait;
    wait.Wait = WaitBesideScreen;
    wait.End = [] { EndAsSignalled(); };
    DescribeGap gap = DescribeGap::None;
    const bool found =
        ReadDescription(dosName, decltype(rec.Description)::Capacity, text, {}, wait, &gap);
    NoteDescribeGap(gap);
    return found;
}

// The form from place, which it leaves where the command ended it.
void EditFileRecordAt(FileRecord &rec, std::uint8_t &command, FormPlace &place) {
    StampFields upload, validation;
    StartStamp(rec.UploadStamp.Get(), upload);
    StartStamp(rec.ValidationStamp.Get(), validation);
    std::int16_t points = rec.Points.Get();
    std::int16_t downloads = rec.Downloads.Get();
    std::int32_t byteSize = rec.ByteSize.Get();
    std::int16_t validationPoints = rec.ValidationPoints.Get();

    SetBackground(Black);
    ClearRegion();
    SetBackground(Blue);
    FormRecord form;
    InitForm(form);
    // Prompts, fields, the field being edited, control characters: on black.
    SetFormColours(White, Green, Yellow, Blue);

    std::int32_t dosSize = 0;
    bool online = LookUpDosFile(rec, dosSize);
    ShortString<12> offline{};
    offline.Assign("[ OFFLINE ]");

    AddTextField(form, " DOS File Name:", 2, 2, "", 2, 18, 12, 0, rec.DosName);
    AddDateField(form, "  Uploaded Date:", 2, 40, DatePicture, 2, 57, 0, upload.Date);
    AddTimeField(form, "", 2, 68, TimePicture, 2, 68, 0, 0, 0, upload.Time, upload.TimeBlank);
    AddTextField(form, "FULL File Name:", 3, 2, "", 3, 18, 20, 0, rec.FullName);
    AddDateField(form, "Validation Date:", 3, 40, DatePicture, 3, 57, 0, validation.Date);
    AddTimeField(form, "", 3, 68, TimePicture, 3, 68, 0, 0, 0, validation.Time,
                 validation.TimeBlank);
    AddTextField(form, "  Path to File:", 4, 2, "", 4, 18, 50, 0, rec.FilePath);
    AddTextField(form, "Description:", 6, 2, "", 6, 15, 44, 0, rec.Description);
    AddNumberField(form, "            Points: ", 8, 2, "###", 8, 22, 0, std::int16_t{-1},
                   std::int16_t{9999}, points);
    AddNumberField(form, "Times Downloaded: ", 8, 45, "9999", 8, 63, 0, std::int16_t{0},
                   std::int16_t{9999}, downloads);
    AddNumberField(form, "File Size in Bytes:", 9, 2, "###,###,###", 9, 22, 0, 0, 0, byteSize);
    AddNumberField(form, "Disk ", 9, 45, "99", 9, 50, 0, std::uint8_t{0}, std::uint8_t{0},
                   rec.DiskNumber);
    AddNumberField(form, "of ", 9, 53, "99", 9, 56, 0, std::uint8_t{0}, std::uint8_t{0},
                   rec.DiskCount);
    AddTextField(form, "        Uploader:", 11, 2, "", 11, 20, 30, 0, rec.Uploader);
    AddTextField(form, "File Password:", 11, 50, "", 11, 65, 15, 0, rec.Password);
    AddNumberField(form, "Valdation Points: ", 12, 2, "9999", 12, 20, 0, std::int16_t{0},
                   std::int16_t{9999}, validationPoints);
    AddTextField(form, "     Private For:", 13, 2, "", 13, 20, 30, 0, rec.PrivateFor);
    SetProtection(true);
    if (online)
        AddNumberField(form, "Dos File Size in Bytes: ", 15, 2, "###,###,###", 15, 26, 0, 0, 0,
                       dosSize);
    else
        AddTextField(form, "Dos File Size in Bytes: ", 15, 2, "", 15, 26, 12, 0, offline);
    SetProtection(false);
    BindFormKey(form, KeyF2, DescriptionField, [&rec](int field, std::string &text) {
        return DescribeFromFile(rec, field, text);
    });

    command = EditFormAt(form, place, false);

    // Unchanged numbers go back as the same bytes.
    rec.Points.Set(points);
    rec.Downloads.Set(downloads);
    rec.ByteSize.Set(byteSize);
    rec.ValidationPoints.Set(validationPoints);
    rec.UploadStamp.Set(RebuiltStamp(upload));
    rec.ValidationStamp.Set(RebuiltStamp(validation));
    DisposeForm(form);
}

} // namespace

void EditFileRecord(FileRecord &rec, std::uint8_t &command) {
    FormPlace place{DescriptionField};
    EditFileRecordAt(rec, command, place);
}

void EditFileRecordUntilStored(FileRecord &rec, std::uint8_t &command,
                               const std::function<const NoteLines *(const FileRecord &)> &store) {
    FormPlace place{DescriptionField};
    for (;;) {
        EditFileRecordAt(rec, command, place);
        if (command == FormQuit) return;
        const NoteLines *note = store(rec);
        if (!note) return;
        ShowNote(*note);
    }
}
