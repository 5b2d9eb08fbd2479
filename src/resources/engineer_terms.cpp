/*
 * Holds the engineer page's labels as a fixed table of English and Chinese pairs and picks the
 * language once from the system locale. Term looks a number up in the table and returns an empty
 * view outside 0 … kTermCount-1; EngineerTerms binds one language to those lookups. The locale
 * comes from GetThreadLocale on Windows and from the POSIX locale variables elsewhere, read
 * through an EnvironmentLookup so callers can supply their own variables; only the Chinese (PRC)
 * id selects Chinese. Several labels appear in more than one row, so a row is identified by its
 * number only, never by its text.
 */
#include "resources/engineer_terms.hpp"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace quill {

namespace {
// Both views refer to string literals, which live for the whole program, so the views Term hands
// out never dangle. The table has kTermCount rows; any row left without an initializer would hold
// two empty views.
struct TermText {
  std::string_view english;
  std::string_view chinese;
};

// Colour rows: entry 67 + 3n + k is colour n (1..10), component k (0 red, 1 green, 2 blue).
constexpr TermText kTerms[kTermCount] = {
    {"Office Mode", "办公模式"},                                   // 0
    {"Gaming Mode", "游戏模式"},                                   // 1
    {"Profile3", "第三模式"},                                      // 2
    {"Advanced", "高级设置"},                                      // 3
    {"Breathing Light", "呼吸灯"},                                 // 4
    {"Macro", "宏"},                                               // 5
    {"Update", "升级"},                                            // 6
    {"Engineer Mode", "工程模式"},                                 // 7
    {"Load", "载入"},                                              // 8
    {"Save", "保存"},                                              // 9
    {"Default", "恢复默认"},                                       // 10
    {"Import Base Macro", "导入普通宏"},                           // 11
    {"Import Fire Macro", "导入压枪宏"},                           // 12
    {"Load Patch Code", "载入补丁代码"},                           // 13
    {"LED Setting", "灯光设置"},                                   // 14
    {"LED Mode:", "灯光模式："},                                   // 15
    {"LED Type:", "灯类型："},                                     // 16
    {"LED Number:", "灯数量："},                                   // 17
    {"RGB LED", "RGB灯"},                                          // 18
    {"Sync LED", "同步灯"},                                        // 19
    {"ZK LED", "智控灯"},                                          // 20
    {"MCU LED", "流光灯"},                                         // 21
    {"LED Step:", "流光速度："},                                   // 22
    {"LED Light Mode:", "流光亮度："},                             // 23
    {"Half Light", "流光半亮"},                                    // 24
    {"All Light", "流光全亮"},                                     // 25
    {"Off", "关灯"},                                               // 26
    {"Random", "随机变色呼吸"},                                    // 27
    {"Sequence", "依次循环呼吸"},                                  // 28
    {"Fixed", "固定单色呼吸"},                                     // 29
    {"Blend", "混色模式"},                                         // 30
    {"CPI Breath", "CPI颜色呼吸"},                                 // 31
    {"Sync Breath", "同步渐变呼吸"},                               // 32
    {"Sync No-breath", "同步渐变不呼吸"},                          // 33
    {"Random", "随机变色呼吸"},                                    // 34
    {"Blend", "混色模式"},                                         // 35
    {"Fixed", "固定单色呼吸"},                                     // 36
    {"CPI Breath", "CPI颜色呼吸"},                                 // 37
    {"CPI Breath", "CPI颜色呼吸"},                                 // 38
    {"Colorful Light", "七彩流光"},                                // 39
    {"Rainbow", "霓虹"},                                           // 40
    {"Floe Light", "浮光掠影"},                                    // 41
    {"Waltz Light", "圆舞曲"},                                     // 42
    {"4-Seasons", "四季幻变"},                                     // 43
    {"LED Mode Select", "灯效选择"},                               // 44
    {"CPI", "CPI"},                                                // 45
    {"CPI Steps:", "CPI档数："},                                   // 46
    {"Current CPI:", "当前CPI："},                                 // 47
    {"CPI 1:", "CPI1："},                                          // 48
    {"CPI 2:", "CPI2："},                                          // 49
    {"CPI 3:", "CPI3："},                                          // 50
    {"CPI 4:", "CPI4："},                                          // 51
    {"CPI 5:", "CPI5："},                                          // 52
    {"CPI 6:", "CPI6："},                                          // 53
    {"CPI 7:", "CPI7："},                                          // 54
    {"CPI 8:", "CPI8："},                                          // 55
    {"Fire Key", "连发键"},                                        // 56
    {"Fire Key 1:", "连发键1："},                                  // 57
    {"Fire Key 2:", "连发键2："},                                  // 58
    {"Fire Key 3:", "连发键3："},                                  // 59
    {"Repeat", "连发次数"},                                        // 60
    {"Time (*1ms)", "间隔(*1ms)"},                                 // 61
    {"Continue", "持续连发"},                                      // 62
    {"VID/PID/USB Description", "VID/PID/USB描述"},                // 63
    {"VID:", "VID："},                                             // 64
    {"(Hex)", "(十六进制)"},                                       // 65
    {"PID:", "PID："},                                             // 66
    {"(Hex)", "(十六进制)"},                                       // 67
    {"USB Description:", "USB描述："},                             // 68
    {"LED Color", "灯光颜色"},                                     // 69
    {"Color1 R:", "颜色1 R："},                                    // 70
    {"Color1 G:", "颜色1 G："},                                    // 71
    {"Color1 B:", "颜色1 B："},                                    // 72
    {"Color2 R:", "颜色2 R："},                                    // 73
    {"Color2 G:", "颜色2 G："},                                    // 74
    {"Color2 B:", "颜色2 B："},                                    // 75
    {"Color3 R:", "颜色3 R："},                                    // 76
    {"Color3 G:", "颜色3 G："},                                    // 77
    {"Color3 B:", "颜色3 B："},                                    // 78
    {"Color4 R:", "颜色4 R："},                                    // 79
    {"Color4 G:", "颜色4 G："},                                    // 80
    {"Color4 B:", "颜色4 B："},                                    // 81
    {"Color5 R:", "颜色5 R："},                                    // 82
    {"Color5 G:", "颜色5 G："},                                    // 83
    {"Color5 B:", "颜色5 B："},                                    // 84
    {"Color6 R:", "颜色6 R："},                                    // 85
    {"Color6 G:", "颜色6 G："},                                    // 86
    {"Color6 B:", "颜色6 B："},                                    // 87
    {"Color7 R:", "颜色7 R："},                                    // 88
    {"Color7 G:", "颜色7 G："},                                    // 89
    {"Color7 B:", "颜色7 B："},                                    // 90
    {"Color8 R:", "颜色8 R："},                                    // 91
    {"Color8 G:", "颜色8 G："},                                    // 92
    {"Color8 B:", "颜色8 B："},                                    // 93
    {"Color9 R:", "颜色9 R："},                                    // 94
    {"Color9 G:", "颜色9 G："},                                    // 95
    {"Color9 B:", "颜色9 B："},                                    // 96
    {"Color10 R:", "颜色10 R："},                                  // 97
    {"Color10 G:", "颜色10 G："},                                  // 98
    {"Color10 B:", "颜色10 B："},                                  // 99
    {"CPI Color", "CPI颜色"},                                      // 100
    {"LED Breath", "呼吸参数"},                                    // 101
    {"LED Lower:", "亮度下限："},                                  // 102
    {"LED Upper:", "亮度上限："},                                  // 103
    {"Lower Delay:", "下限延时："},                                // 104
    {"Upper Delay:", "上限延时："},                                // 105
    {"Step Delay:", "步进延时："},                                 // 106
    {"Switch Mouse LED Mode:", "切换灯光模式："},                  // 107
    {"No", "无"},                                                  // 108
    {"'Back'+'Right Key'", "“后退键”+“右键”"},                     // 109
    {"Switch Mouse Gaming Mode:", "切换游戏模式："},               // 110
    {"No", "无"},                                                  // 111
    {"Press 'Middle Key'", "长按“中键”"},                          // 112
    {"Press 'CPI Loop'", "长按“CPI循环”"},                         // 113
    {"Press 'CPI +'", "长按“CPI+”"},                               // 114
    {"Press 'CPI -'", "长按“CPI-”"},                               // 115
    {"'Back'+'Right Key'", "“后退键”+“右键”"},                     // 116
    {"'Forward'+'Right Key'", "“前进键”+“右键”"},                  // 117
    {"Enable Gun Key Switch Gaimg Mode", "启用枪键切换游戏模式"},  // 118
    {"AIM Key CPI:", "狙击键CPI："},                               // 119
    {"Button Effect Switch:", "按键灯效开关："},                   // 120
    {"Off", "关"},                                                 // 121
    {"On", "开"},                                                  // 122
    {"Office Mode Color:", "办公模式颜色："},                      // 123
    {"Gaming Mode Color:", "游戏模式颜色："},                      // 124
    {"Profile 3 Color:", "第三模式颜色："},                        // 125
    {"Color 1", "颜色1"},                                          // 126
    {"Color 2", "颜色2"},                                          // 127
    {"Color 3", "颜色3"},                                          // 128
    {"Color 4", "颜色4"},                                          // 129
    {"Color 5", "颜色5"},                                          // 130
    {"Color 6", "颜色6"},                                          // 131
    {"Color 7", "颜色7"},                                          // 132
    {"Color 8", "颜色8"},                                          // 133
    {"Color 9", "颜色9"},                                          // 134
    {"Color 10", "颜色10"},                                        // 135
    {"Fixed Color", "指定颜色"},                                   // 136
    {"USB Report:", "USB回报率："},                                // 137
    {"Sensor Rotation:", "传感器方向："},                          // 138
    {"Vendor ID:", "厂商ID："},                                    // 139
    {"Product ID:", "产品ID："},                                   // 140
    {"Current Profile:", "当前模式："},                            // 141
    {"Office Mode", "办公模式"},                                   // 142
    {"Gaming Mode", "游戏模式"},                                   // 143
    {"Profile 3", "第三模式"},                                     // 144
    {"Current Profile Color:", "当前模式颜色："},                  // 145
    {"CPI/Profile Test", "CPI/模式测试"},                          // 146
    {"Profile", "模式"},                                           // 147
    {"Fire Key X/Y Offset", "枪键X/Y偏移"},                        // 148
    {"Fire Key Setting", "枪键设置"},                              // 149
    {"Is Left Key in Fire Key:", "左键是否为枪键："},              // 150
    {"Fire Key Start:", "枪键起始："},                             // 151
    {"Fire Key Number:", "枪键数量："},                            // 152
    {"New Fire Key", "新增枪键"},                                  // 153
    {"Delect Fire Key", "删除枪键"},                               // 154
};
}  // namespace

// The bounds check keeps kTerms from being indexed out of range: -1 and 155 both give an empty
// view. Any language other than Chinese gets the English text.
std::string_view Term(int number, EngineerLanguage language) {
  if (number < 0 || number >= kTermCount) return {};
  const TermText& t = kTerms[number];
  return language == EngineerLanguage::Chinese ? t.chinese : t.english;
}

EngineerLanguage engineerLanguageForLocale(std::uint32_t localeId) {
  // The whole id must match: 0x0804 gives Chinese, and any other id, including the 0 that
  // localeIdFromEnvironment returns for non-Chinese locales, gives English.
  return localeId == kLocaleChinesePrc ? EngineerLanguage::Chinese : EngineerLanguage::English;
}

std::optional<std::string> processEnvironment(const char* name) {
  // The string getenv points to can be changed by later environment updates, so the value is
  // copied into a std::string before it is returned.
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::uint32_t localeIdFromEnvironment(const EnvironmentLookup& environment) {
  // The order is the POSIX precedence, and the first set, non-empty variable decides even when it
  // is not Chinese, e.g. LC_ALL="en_US.UTF-8" with LANG="zh_CN.UTF-8" gives 0.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::optional<std::string> value = environment(name);
    // Unset and empty variables are skipped, e.g. LC_ALL unset, LC_MESSAGES="" and
    // LANG="zh_CN.UTF-8" gives kLocaleChinesePrc.
    if (!value || value->empty()) continue;
    // The match is on a case-sensitive prefix, so "zh_CN" and "zh_CN.UTF-8" both count, while
    // "zh_TW.UTF-8", "zh" and "ZH_CN" give 0.
    return value->starts_with("zh_CN") ? kLocaleChinesePrc : 0;
  }
  // With every variable unset or empty the result is 0, which engineerLanguageForLocale maps to
  // English.
  return 0;
}

std::uint32_t systemLocaleId() {
#ifdef _WIN32
  // The full thread locale id is returned as is, so engineerLanguageForLocale compares all of it
  // against kLocaleChinesePrc.
  return static_cast<std::uint32_t>(GetThreadLocale());
#else
  // The process environment is read anew on each call; nothing is cached here.
  return localeIdFromEnvironment(processEnvironment);
#endif
}

// The EngineerTerms it returns keeps the language it was built with, even if the locale changes
// afterwards.
EngineerTerms EngineerTerms::forSystemLocale() {
  return EngineerTerms(engineerLanguageForLocale(systemLocaleId()));
}

}  // namespace quill
