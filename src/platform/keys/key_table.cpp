// The escape sequences keys arrive as: the usual xterm, rxvt, VT220 and
// Linux console forms built in, and the key capabilities of the terminal's
// own description read through terminfo. Both map to PC key texts.
#include <array>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/keys/key_decoder.h"
#include "platform/keys.h"
#include "platform/terminfo/terminfo_description.h"

namespace platform {
namespace {


const std::string kEsc = "\x1b";
const std::string kCsi = "\x1b[";
const std::string kSs3 = "\x1bO";

// The numbers F1 to F10 carry in "ESC [ n ~" on xterm, rxvt and the console.
constexpr std::array<int, 10> kVtFunctionCodes = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21};
// What rxvt and the Linux console send for Shift+F1 to F10: the codes of
// F11 to F20, which is what those keys become with Shift there.
constexpr std::array<int, 10> kShiftedFunctionCodes = {23, 24, 25, 26, 28, 29, 31, 32, 33, 34};

void add(KeyTable& table, std::string sequence, int scanCode) {
  table.emplace_back(std::move(sequence), extendedKey(scanCode));
}

void addCursorKeys(KeyTable& table) {
  const std::initializer_list<std::pair<char, int>> arrows = {
      {'A', kUp}, {'B', kDown}, {'C', kRight}, {'D', kLeft},
      {'H', kHome}, {'F', kEnd}};
  for (const auto& [final, scan] : arrows) {
    add(table, kCsi + final, scan);  // normal cursor mode
    add(table, kSs3 + final, scan);  // application cursor mode
  }
  add(table, kCsi + "1;5D", kCtrlLeft);  // xterm modifier form
  add(table, kCsi + "1;5C", kCtrlRight);
  add(table, kCsi + "5D", kCtrlLeft);  // older xterm and screen
  add(table, kCsi + "5C", kCtrlRight);
  add(table, kSs3 + "d", kCtrlLeft);  // rxvt
  add(table, kSs3 + "c", kCtrlRight);
}

void addEditingKeys(KeyTable& table) {
  // 1 and 4 are the VT220's Find and Select keys, where Home and End sit on
  // a PC keyboard; 7 and 8 are rxvt's Home and End.
  const std::initializer_list<std::pair<const char*, int>> keys = {
      {"1~", kHome}, {"7~", kHome}, {"4~", kEnd},  {"8~", kEnd},
      {"2~", kIns},  {"3~", kDel},  {"5~", kPgUp}, {"6~", kPgDn}};
  for (const auto& [tail, scan] : keys) add(table, kCsi + tail, scan);
}

// F1 to F10 with an xterm modifier parameter m (2 Shift, 3 Alt, 5 Ctrl).
void addXtermModifiedFunctionKeys(KeyTable& table, int modifier, int firstScan) {
  const std::string m = std::to_string(modifier);
  for (int i = 0; i < 4; ++i) {
    const char final = static_cast<char>('P' + i);
    add(table, kCsi + "1;" + m + final, firstScan + i);
    add(table, kSs3 + m + final, firstScan + i);  // older xterm and konsole
  }
  for (size_t i = 4; i < kVtFunctionCodes.size(); ++i)
    add(table, kCsi + std::to_string(kVtFunctionCodes[i]) + ";" + m + "~",
        firstScan + static_cast<int>(i));
}

void addFunctionKeys(KeyTable& table) {
  for (int i = 0; i < 4; ++i) add(table, kSs3 + static_cast<char>('P' + i), kF1 + i);
  for (int i = 0; i < 5; ++i)  // Linux console F1 to F5
    add(table, kCsi + "[" + static_cast<char>('A' + i), kF1 + i);
  for (size_t i = 0; i < kVtFunctionCodes.size(); ++i) {
    const std::string code = std::to_string(kVtFunctionCodes[i]);
    const int offset = static_cast<int>(i);
    add(table, kCsi + code + "~", kF1 + offset);
    add(table, kCsi + code + "^", kCtrlF1 + offset);  // rxvt Ctrl
    add(table, kCsi + std::to_string(kShiftedFunctionCodes[i]) + "~", kShiftF1 + offset);
  }
  addXtermModifiedFunctionKeys(table, 2, kShiftF1);
  addXtermModifiedFunctionKeys(table, 5, kCtrlF1);
  addXtermModifiedFunctionKeys(table, 3, kAltF1);
}

// The numeric keypad in application mode (VT100 codes), as the characters
// the keys are labelled with.
void addKeypad(KeyTable& table) {
  const std::string labels = "*+,-./0123456789";
  for (size_t i = 0; i < labels.size(); ++i)
    table.emplace_back(kSs3 + static_cast<char>('j' + i), std::string(1, labels[i]));
  table.emplace_back(kSs3 + "M", "\r");
  table.emplace_back(kSs3 + "X", "=");
}

// How a description numbers the modified function keys kf11 and up.
enum class FunctionKeyNumbering {
  // xterm and its followers (tmux): twelve keys per modifier, Shift+F1 is
  // kf13, Ctrl+F1 kf25, Ctrl+Shift+F1 kf37, Alt+F1 kf49; kf11 and kf12 are
  // F11 and F12.
  TwelvePerModifier,
  // The Linux console and rxvt: Shift+F1 to F10 send F11 to F20 (kf11 to
  // kf20); rxvt's Ctrl+F1 to F10 are kf23 to kf32.
  ShiftedIsPlusTen,
  // Only kf1 to kf12 (screen): kf11 and kf12 are F11 and F12.
  PlainOnly,
};

FunctionKeyNumbering loadedNumbering() {
  const std::string shiftF1 = capabilityText("kf13");
  if (shiftF1.empty()) return FunctionKeyNumbering::PlainOnly;
  if (shiftF1.find(";2") != std::string::npos) return FunctionKeyNumbering::TwelvePerModifier;
  return FunctionKeyNumbering::ShiftedIsPlusTen;
}

// The key text for capability kf<n>; empty for keys the PC does not have.
std::string functionKeyText(FunctionKeyNumbering numbering, int n) {
  if (n >= 1 && n <= 10) return extendedKey(kF1 + n - 1);
  if (numbering == FunctionKeyNumbering::TwelvePerModifier) {
    const int group = (n - 1) / 12;
    const int index = (n - 1) % 12;
    if (index >= 10) return {};
    if (group == 1) return extendedKey(kShiftF1 + index);
    if (group == 2) return extendedKey(kCtrlF1 + index);
    if (group == 4) return extendedKey(kAltF1 + index);
  } else if (numbering == FunctionKeyNumbering::ShiftedIsPlusTen) {
    if (n >= 11 && n <= 20) return extendedKey(kShiftF1 + n - 11);
    if (n >= 23 && n <= 32) return extendedKey(kCtrlF1 + n - 23);
  }
  return {};
}

// Only escape sequences are taken: control characters stay themselves.
void addCapability(KeyTable& table, const std::string& sequence, std::string keyText) {
  if (sequence.size() >= 2 && sequence[0] == kEsc[0])
    table.emplace_back(sequence, std::move(keyText));
}

}  // namespace

KeyTable builtinKeyTable() {
  KeyTable table;
  addCursorKeys(table);
  addEditingKeys(table);
  addFunctionKeys(table);
  addKeypad(table);
  return table;
}

KeyTable loadedDescriptionKeyTable() {
  KeyTable table;
  const std::initializer_list<std::pair<const char*, int>> keys = {
      {"kcuu1", kUp},   {"kcud1", kDown}, {"kcub1", kLeft},
      {"kcuf1", kRight}, {"khome", kHome}, {"kend", kEnd},
      {"kpp", kPgUp},   {"knp", kPgDn},   {"kich1", kIns},
      {"kdch1", kDel},  {"kfnd", kHome},  {"kslt", kEnd},
      {"kLFT5", kCtrlLeft}, {"kRIT5", kCtrlRight}};
  for (const auto& [capability, scan] : keys)
    addCapability(table, capabilityText(capability), extendedKey(scan));
  addCapability(table, capabilityText("kent"), "\r");
  // Back-tab is no key of the menu's, but the console sends it as ESC Tab,
  // which would otherwise read as Esc and Tab.
  addCapability(table, capabilityText("kcbt"), "");
  const FunctionKeyNumbering numbering = loadedNumbering();
  for (int n = 1; n <= 63; ++n)
    addCapability(table, capabilityText("kf" + std::to_string(n)),
                  functionKeyText(numbering, n));
  return table;
}

KeyTable withBuiltinKeys(KeyTable table) {
  KeyTable builtin = builtinKeyTable();
  table.insert(table.end(), std::make_move_iterator(builtin.begin()),
               std::make_move_iterator(builtin.end()));
  return table;
}

}  // namespace platform
