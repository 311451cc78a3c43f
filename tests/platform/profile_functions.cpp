// The profile checks. Every file a check writes by hand has a name of its own: the real
// functions may keep a file they have read, and a rewrite within the same instant could go
// unseen.

#include "profile_functions.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "host/platform.h"

namespace {

class Problems {
  public:
    // Appends what only when ok is false, with "; " before every failure after the first, so a run
    // with no failures leaves the text empty.
    void expect(bool ok, const std::string &what) {
        if (!ok)
            text_ += (text_.empty() ? "" : "; ") + what;
    }
    std::string text() const { return text_; }

  private:
    std::string text_;
};

// The buffer is always 64 bytes and size only tells the function how much of it to use, so size
// must stay at 64 or below; "dflt" comes back whenever the file, section or key is missing.
std::string readString(const char *file, const char *section, const char *key, DWORD size = 64) {
    char buffer[64];
    GetPrivateProfileStringA(section, key, "dflt", buffer, size, file);
    return buffer;
}

// A file as a player would leave it; name is the file's Windows path, ".\name".
void writeFile(const char *name, const std::string &text) { std::ofstream(name + 2, std::ios::binary) << text; }

// Skipping the first two characters drops the ".\" of the Windows path, leaving a name relative to
// the current folder, as writeFile does.
bool exists(const char *name) { return std::filesystem::exists(name + 2); }

// Covers the three ways a value can be missing: no file, no such section and no such key. Each
// must give the caller's default, and reading must not create the file.
std::string missingGivesTheDefault() {
    Problems problems;
    problems.expect(readString(".\\none.ini", "Settings", "posX") == "dflt", "no file: not the default text");
    problems.expect(GetPrivateProfileIntA("Settings", "fontSizeIndex", 7, ".\\none.ini") == 7,
                    "no file: not the default number");
    problems.expect(!exists(".\\none.ini"), "reading made the file");
    // Each file holds a value of its own, read first: a default read from a file that was never
    // written would prove nothing.
    writeFile(".\\other_section.ini", "[Other]\nposX=1\n");
    problems.expect(readString(".\\other_section.ini", "Other", "posX") == "1", "other section: its value not read");
    problems.expect(readString(".\\other_section.ini", "Settings", "posX") == "dflt", "no section: not the default");
    writeFile(".\\other_key.ini", "[Settings]\nposY=1\n");
    problems.expect(readString(".\\other_key.ini", "Settings", "posY") == "1", "other key: its value not read");
    problems.expect(readString(".\\other_key.ini", "Settings", "posX") == "dflt", "no key: not the default text");
    problems.expect(GetPrivateProfileIntA("Settings", "fontSizeIndex", 7, ".\\other_key.ini") == 7,
                    "no key: not the default number");
    return problems.text();
}

std::string valueIsCutToTheBuffer() {
    Problems problems;
    // With 100 sevens, the 64-byte buffer holds 63 characters plus the terminator. A 4-byte buffer
    // holds "777" and the terminator.
    std::string longValue(100, '7');
    writeFile(".\\long.ini", "[Settings]\nposX=" + longValue + "\nfontSizeIndex=-1\n");
    problems.expect(readString(".\\long.ini", "Settings", "posX") == longValue.substr(0, 63),
                    "a long value is not cut to 63 characters");
    problems.expect(readString(".\\long.ini", "Settings", "posX", 4) == "777", "a value is not cut to a 4-byte buffer");
    // GetPrivateProfileIntA returns an unsigned value, so -1 comes back with every bit set and
    // compares as -1 only after the cast to a signed 32-bit type.
    problems.expect(static_cast<std::int32_t>(GetPrivateProfileIntA("Settings", "fontSizeIndex", 0, ".\\long.ini")) ==
                        -1,
                    "-1 does not read as -1");
    return problems.text();
}

// The first write goes to a file that does not exist yet and must create it. The rest edits a file
// laid out by hand and checks that everything else in it survives.
std::string writeCreatesAndKeeps() {
    Problems problems;
    problems.expect(WritePrivateProfileStringA("Settings", "posX", "0.5", ".\\new.ini") == TRUE,
                    "the first write failed");
    problems.expect(readString(".\\new.ini", "Settings", "posX") == "0.5", "the first write does not read back");

    // posX is new to Settings but already present in Other, posY is an existing key that changes,
    // and keep, Last and the leading comment line must all stay as they were.
    writeFile(".\\kept.ini", "; mine\n[Other]\nposX=9\n\n[Settings]\nposY=2\nkeep=1\n\n[Last]\na=b\n");
    WritePrivateProfileStringA("Settings", "posX", "0.25", ".\\kept.ini");
    WritePrivateProfileStringA("Settings", "posY", "3", ".\\kept.ini");
    problems.expect(readString(".\\kept.ini", "Settings", "posX") == "0.25", "a new key does not read back");
    problems.expect(readString(".\\kept.ini", "Settings", "posY") == "3", "a changed key does not read back");
    problems.expect(readString(".\\kept.ini", "Settings", "keep") == "1", "another key of the section went");
    problems.expect(readString(".\\kept.ini", "Other", "posX") == "9", "the same key in another section changed");
    problems.expect(readString(".\\kept.ini", "Last", "a") == "b", "a later section went");
    // rfind with position 0 is true only when the first line begins with "; mine".
    std::ifstream kept("kept.ini");
    std::string firstLine;
    std::getline(kept, firstLine);
    problems.expect(firstLine.rfind("; mine", 0) == 0, "the comment line went");
    return problems.text();
}

std::string writeOverAFolderFails() {
    Problems problems;
    // A directory stands where the file would go, so the write has nowhere to land: it must report
    // FALSE, and a read must still give the default.
    std::filesystem::create_directory("folder.ini");
    problems.expect(WritePrivateProfileStringA("Settings", "posX", "0.5", ".\\folder.ini") == FALSE,
                    "a write over a folder reports success");
    problems.expect(readString(".\\folder.ini", "Settings", "posX") == "dflt", "a folder reads as a value");
    return problems.text();
}

std::string namesInAnyCaseAndSpaces() {
    Problems problems;
    // The lowercase section, differently cased key names, spaces around names and values, and CRLF
    // line ends must all still match.
    writeFile(".\\edited.ini", "[settings]\r\n  POSX = 0.5  \r\nFontSizeIndex= 2\r\n");
    problems.expect(readString(".\\edited.ini", "Settings", "posX") == "0.5",
                    "a key in other letter case with spaces around does not read as 0.5");
    problems.expect(GetPrivateProfileIntA("Settings", "fontSizeIndex", 0, ".\\edited.ini") == 2,
                    "an index in other letter case does not read as 2");
    return problems.text();
}

} // namespace

const ProfileCheck profileChecks[] = {
    {"MissingFileSectionOrKeyGivesTheDefault", missingGivesTheDefault, false},
    {"ValueIsCutToTheBufferAndTerminated", valueIsCutToTheBuffer, false},
    {"WriteCreatesWhatIsMissingAndKeepsOtherKeys", writeCreatesAndKeeps, false},
    {"WriteOverAFolderFails", writeOverAFolderFails, false},
    {"NamesMatchInAnyLetterCaseWithSpacesAround", namesInAnyCaseAndSpaces, true},
};
// Derived from the array's size, so the count follows any entry added to or removed from the list.
const std::size_t profileCheckCount = sizeof profileChecks / sizeof profileChecks[0];
