#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

/// The engineer page speaks English or Chinese, chosen once at start-up from the system locale.
enum class EngineerLanguage { English, Chinese };

/// Entries 0 … 154 of the engineer term table.
inline constexpr int kTermCount = 155;

/// The Windows locale id of Chinese (PRC), the one locale that makes the engineer page Chinese.
inline constexpr std::uint32_t kLocaleChinesePrc = 0x0804;

/// The font of every engineer-page control.
inline constexpr std::string_view kEngineerFontName = "MS Sans Serif";

/// Engineer term number in the given language; empty for a number outside 0 … 154.
std::string_view Term(int number, EngineerLanguage language);

/// Chinese for kLocaleChinesePrc, English for every other locale id.
EngineerLanguage engineerLanguageForLocale(std::uint32_t localeId);

/// Reads one environment variable; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

/// The lookup of this process's environment (getenv).
std::optional<std::string> processEnvironment(const char* name);

/// The locale id from the POSIX locale variables: the first of LC_ALL, LC_MESSAGES and LANG that
/// is set and not empty decides; a value starting with "zh_CN" gives kLocaleChinesePrc, any other
/// value, or none, gives 0 (no locale the editor tells apart).
std::uint32_t localeIdFromEnvironment(const EnvironmentLookup& environment);

/// The thread locale id of this process: GetThreadLocale on Windows, the locale variables
/// elsewhere.
std::uint32_t systemLocaleId();

/// The term table in the language chosen at start-up.
class EngineerTerms {
 public:
  explicit EngineerTerms(EngineerLanguage language) : language_(language) {}
  /// The language of the system locale (systemLocaleId).
  static EngineerTerms forSystemLocale();

  EngineerLanguage language() const { return language_; }
  std::string_view Term(int number) const { return quill::Term(number, language_); }

 private:
  EngineerLanguage language_;
};

}  // namespace quill
