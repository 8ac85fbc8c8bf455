// The command-line parser. A word that starts with "-" (but is not "-"
// alone) is an option; an option that takes a value takes "=VALUE" or
// the next word, which for an optional value must not look like an option.
#include "platform/cli/command_options.h"

#include <algorithm>

namespace platform {
namespace {

// The size test runs first, so front() never sees an empty view. An empty word and "-" alone are
// plain words, while "--" and "-5" count as options.
bool looksLikeOption(std::string_view word) { return word.size() > 1 && word.front() == '-'; }

// Returns the position in the table, the number callers get as ParsedOptions::option; with
// duplicate names the first rule wins. An empty shortName means the rule has none, so it is left
// out of the comparison.
int optionNamed(const std::vector<OptionRule>& table, std::string_view name) {
  for (size_t i = 0; i < table.size(); ++i)
    if (name == table[i].longName || (!table[i].shortName.empty() && name == table[i].shortName))
      return static_cast<int>(i);
  return -1;
}

// The text must not be empty: option -1 with an empty error means that no option was given.
ParsedOptions mistake(std::string error) { return {-1, std::nullopt, std::move(error)}; }

std::string quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

// The option at args[0] and its value; used counts the words it took.
ParsedOptions readOption(const std::vector<OptionRule>& table,
                         const std::vector<std::string_view>& args, size_t& used) {
  // args must hold at least one word, which parseOptions checks before it calls.
  const std::string_view word = args[0];
  // Only a word with two dashes is split, at its first '=': "--name=a=b" gives the value "a=b".
  // Otherwise npos makes the whole word the name.
  const size_t equals = word.substr(0, 2) == "--" ? word.find('=') : std::string_view::npos;
  const std::string_view name = word.substr(0, equals);
  const int option = optionNamed(table, name);
  if (option < 0) return mistake("unknown option " + quoted(name));
  const OptionRule& rule = table[static_cast<size_t>(option)];
  used = 1;
  ParsedOptions parsed{option, std::nullopt, ""};
  if (equals != std::string_view::npos) {
    if (rule.value == OptionValue::None)
      return mistake("option " + quoted(name) + " takes no value");
    // "--name=" yields an empty string, not nullopt, so it satisfies a Required value.
    parsed.value = std::string(word.substr(equals + 1));
  } else if (rule.value != OptionValue::None && args.size() > 1 &&
             (rule.value == OptionValue::Required || !looksLikeOption(args[1]))) {
    // A Required value takes the next word even if it starts with a dash: "--name -h" has the
    // value "-h". For an Optional one "-h" stays unused, and parseOptions then reports it as a
    // second option.
    parsed.value = std::string(args[1]);
    used = 2;
  }
  if (rule.value == OptionValue::Required && !parsed.value)
    return mistake("option " + quoted(name) + " needs a " + std::string(rule.valueName));
  return parsed;
}

std::string withValue(const OptionRule& rule, std::string_view name) {
  std::string text(name);
  if (rule.value == OptionValue::Required) text += " " + std::string(rule.valueName);
  if (rule.value == OptionValue::Optional) text += " [" + std::string(rule.valueName) + "]";
  return text;
}

// What is wrong with a word after the one option.
std::string extraWord(const std::vector<OptionRule>& table, std::string_view first,
                      std::string_view word) {
  if (!looksLikeOption(word)) return "unexpected argument " + quoted(word);
  // Cut at '=' so that "--help=x" is looked up as "--help".
  const std::string_view name = word.substr(0, word.find('='));
  if (optionNamed(table, name) < 0) return "unknown option " + quoted(name);
  return "one option at a time: " + quoted(word) + " after " + quoted(first);
}

}  // namespace

ParsedOptions parseOptions(const std::vector<OptionRule>& table,
                           const std::vector<std::string_view>& args) {
  if (args.empty()) return {};
  if (!looksLikeOption(args[0])) return mistake("unexpected argument " + quoted(args[0]));
  size_t used = 0;
  ParsedOptions parsed = readOption(table, args, used);
  // used is 1 or 2 after a successful read, so args[used] is the first word left over. A mistake
  // in the option itself is returned first, before later words are looked at.
  if (!parsed.error.empty() || used >= args.size()) return parsed;
  return mistake(extraWord(table, args[0], args[used]));
}

std::string usageLine(std::string_view program, const std::vector<OptionRule>& table) {
  std::string line = "usage: " + std::string(program) + " [";
  for (size_t i = 0; i < table.size(); ++i) {
    const OptionRule& rule = table[i];
    if (i > 0) line += " | ";
    line += withValue(rule, rule.shortName.empty() ? rule.longName : rule.shortName);
  }
  return line + "]";
}

std::string optionsHelp(const std::vector<OptionRule>& table) {
  constexpr size_t kHelpColumn = 24;
  std::string text;
  for (const OptionRule& rule : table) {
    std::string names = "  ";
    if (!rule.shortName.empty()) names += std::string(rule.shortName) + ", ";
    names += withValue(rule, rule.longName);
    // Pads to 24 characters so the help texts line up, but keeps at least two blanks after long
    // names: 12 characters grow to 24, 23 grow to 25.
    names.resize(std::max(names.size() + 2, kHelpColumn), ' ');
    text += names + std::string(rule.help) + "\n";
  }
  return text;
}

}  // namespace platform
