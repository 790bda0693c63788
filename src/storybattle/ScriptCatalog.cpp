/*
 * Looks up script words by name, checks their argument counts, and turns a script index into a
 * file name and its text. load checks the index through fileName, then goes through read to
 * readScriptText, which picks the override folder or the search paths. presentIndexes probes the
 * same way and asks only whether each file is there. Nothing is cached, so each call goes back to
 * the files.
 */
#include "storybattle/ScriptCatalog.h"

#include <algorithm>

#include "rules/DataFile.h"

namespace storybattle {

// The pointer points into `vocabulary`, so it is good only while that vector lives unchanged. The
// first of two equal names wins.
const ScriptWord* findScriptWord(const std::vector<ScriptWord>& vocabulary, std::string_view name) {
  for (const ScriptWord& w : vocabulary)
    if (w.name == name) return &w;
  return nullptr;
}

std::optional<std::string> argCountProblem(const ScriptWord& word, int count) {
  if (count >= word.minArgs && count <= word.maxArgs) return std::nullopt;
  const std::string want = word.minArgs == word.maxArgs
                               ? std::to_string(word.minArgs)
                               : std::to_string(word.minArgs) + " to " + std::to_string(word.maxArgs);
  return "takes " + want + " arguments, not " + std::to_string(count);
}

engine::FileRead readScriptText(const std::string& dirOverride, const std::string& folder,
                                const std::string& fileName) {
  // A folder set by a test holds the files themselves.
  return dirOverride.empty() ? rules::readDataText("", folder + "/" + fileName)
                             : rules::readDataText(dirOverride, fileName);
}

std::optional<std::string> ScriptFolder::fileName(std::string_view index) const {
  const std::size_t most = kind_.threeDigits ? 3 : 2;
  // With two digits allowed, "07" passes while "7" and "100" give none; with three, "100" passes
  // too.
  if (index.size() < 2 || index.size() > most) return std::nullopt;
  if (!std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  return std::string(kind_.prefix) + std::string(index) + ".json";
}

engine::FileRead ScriptFolder::read(const std::string& name) const {
  return readScriptText(dir_, std::string(kind_.folder), name);
}

ScriptFolder::Text ScriptFolder::load(std::string_view index) const {
  const auto name = fileName(index);
  if (!name) {
    throw rules::DataError(
        std::string(kind_.prefix) + std::string(index), "", "index",
        "a " + std::string(kind_.noun) + " index is " + (kind_.threeDigits ? "two or three digits" : "two digits"));
  }
  engine::FileRead file = read(*name);
  if (file.status == engine::FileRead::Status::Missing)
    throw rules::DataError(*name, "", "", std::string(kind_.noun) + " not found");
  if (!file.ok()) throw rules::DataError(*name, "", "", file.problem());
  return {*name, std::move(file.text)};
}

std::vector<std::string> ScriptFolder::presentIndexes() const {
  std::vector<std::string> out;
  auto consider = [&](const std::string& index) {
    // A file that is there but cannot be read is still listed, and load then throws for it. The
    // name is dereferenced unchecked, so an extra index has to be one fileName accepts.
    if (read(*fileName(index)).status != engine::FileRead::Status::Missing) out.push_back(index);
  };
  for (int i = 0; i < 100; ++i) consider(std::string{static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10)});
  if (!kind_.extraIndex.empty()) consider(std::string(kind_.extraIndex));
  return out;
}

}  // namespace storybattle
