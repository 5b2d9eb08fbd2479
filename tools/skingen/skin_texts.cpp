/*
 * Looks up the fixed texts drawn into the panel pictures. Each entry in kTexts pairs an id with
 * its Portuguese, Chinese and English string, written as UTF-8 literals; panelText scans the table
 * for the id and converts the chosen string to a QString. Ids are compared by content, so callers
 * can pass any C string, and an id absent from the table ends the program instead of yielding an
 * empty text.
 */
#include "skin_texts.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace skin {

namespace {

// One row of the table: the lookup key and one translation per language, all pointing at string
// literals that live for the whole program.
struct Text {
  const char* id;
  const char* pt;
  const char* zh;
  const char* en;
};

// UTF-8 literals.
const Text kTexts[] = {
    // Window chrome.
    {"tagline", "Configuração do mouse para jogos", "游戏鼠标设置中心",
     "Gaming mouse control center"},
    // Page 1.
    {"map_hint", "Clique num rótulo para mudar a função do botão", "单击按键标签即可更改其功能",
     "Click a label to change what the button does"},
    {"quick_switches", "Atalhos de modo", "快捷切换", "Quick switches"},
    // Advanced page.
    {"cpi_levels", "Níveis de CPI", "CPI 档位", "CPI levels"},
    {"cpi_hint", "Clique no nível para ativar", "单击档位名称启用", "Click a level to use it"},
    {"report_rate", "Taxa de relatório", "回报率", "Report rate"},
    {"fire_keys", "Teclas de disparo", "连发键", "Fire keys"},
    {"fire_key1", "Disparo 1", "连发键 1", "Fire Key 1"},
    {"fire_key2", "Disparo 2", "连发键 2", "Fire Key 2"},
    {"fire_key3", "Disparo 3", "连发键 3", "Fire Key 3"},
    {"shots", "Tiros", "次数", "Shots"},
    {"interval", "Intervalo (ms)", "间隔 (ms)", "Interval (ms)"},
    {"continuous", "Contínuo", "连续", "Continuous"},
    {"pointer", "Ponteiro do Windows", "Windows 指针", "Windows pointer"},
    {"pointer_speed", "Velocidade do ponteiro", "指针移动速度", "Pointer speed"},
    {"double_click", "Velocidade do clique duplo", "双击速度", "Double-click speed"},
    {"wheel_lines", "Linhas por rolagem", "滚轮一次滚动的行数", "Wheel scroll lines"},
    {"precision", "Aumentar a precisão do ponteiro", "提高指针精确度", "Enhance pointer precision"},
    {"one_screen", "Rolar uma tela de cada vez", "一次滚动一个屏幕", "Scroll one screen at a time"},
    {"slow", "Lento", "慢", "Slow"},
    {"fast", "Rápido", "快", "Fast"},
    // Breathing Light page.
    {"effect", "Efeito de luz", "灯光效果", "Lighting effect"},
    {"effect1", "Respiração CPI", "CPI颜色呼吸", "CPI Breath"},
    {"effect2", "Luz colorida", "七彩流光", "Colorful Light"},
    {"effect3", "Arco-íris", "霓虹", "Rainbow"},
    {"effect4", "Luz flutuante", "浮光掠影", "Floe Light"},
    {"effect5", "Valsa de luz", "圆舞曲", "Waltz Light"},
    {"effect6", "4 estações", "四季幻变", "4-Seasons"},
    {"effect7", "Desligado", "关灯", "Off"},
    {"breath_speed", "Velocidade da respiração", "呼吸速度", "Breathing speed"},
    {"strip", "Fita de LED", "流光灯带", "Light strip"},
    {"strip_speed", "Velocidade", "流光速度", "Speed"},
    {"brightness", "Brilho", "亮度", "Brightness"},
    {"all_light", "Brilho total", "全亮", "All Light"},
    {"half_light", "Meio brilho", "半亮", "Half Light"},
    // Macro page.
    {"library", "Biblioteca de macros", "宏库", "Macro library"},
    {"in_mouse", "Macros no mouse", "鼠标中的宏", "Macros in the mouse"},
    {"steps", "Passos da macro", "宏步骤", "Macro steps"},
    {"recording", "Gravação", "录制", "Recording"},
    {"macro_hint", "Clique com o botão direito numa lista para mais opções",
     "在列表上单击右键可进行更多操作", "Right-click a list for more options"},
    // Fire macro page.
    {"fire_macro", "Macro de disparo", "压枪宏", "Fire macro"},
    {"fire_hint", "Escolha uma arma, ajuste cada etapa e confirme",
     "选择枪械预设，调整各阶段参数后确认", "Pick a weapon, tune each stage, then confirm"},
    {"presets", "Armas", "枪械预设", "Weapons"},
    {"stages", "Etapas do recuo", "压枪阶段", "Recoil stages"},
    {"stage1", "Etapa 1", "阶段 1", "Stage 1"},
    {"stage2", "Etapa 2", "阶段 2", "Stage 2"},
    {"stage3", "Etapa 3", "阶段 3", "Stage 3"},
    {"count", "Repetições", "次数", "Count"},
    {"x_axis", "Eixo X", "X 轴", "X axis"},
    {"x_offset", "Desvio X", "X 偏移", "X offset"},
    {"y_axis", "Eixo Y", "Y 轴", "Y axis"},
    {"y_offset", "Desvio Y", "Y 偏移", "Y offset"},
    {"delay_ms", "Atraso (ms)", "延时 (ms)", "Delay (ms)"},
    {"colour", "Cor", "颜色", "Color"},
    {"keep_left", "Manter o botão esquerdo pressionado", "开火时保持左键按下",
     "Hold the left button while firing"},
    {"pattern", "Padrão de recuo", "弹道示意", "Recoil pattern"},
};

}  // namespace

QString panelText(const char* id, int language) {
  for (const Text& t : kTexts) {
    // A linear scan with strcmp over a table of a few dozen rows; if an id appeared twice, the
    // first row would win.
    if (std::strcmp(t.id, id) != 0) continue;
    // Language 1 selects Portuguese and 2 Chinese; 3 and every other value fall through to
    // English, so an unexpected language number still yields text.
    const char* s = language == 1 ? t.pt : language == 2 ? t.zh : t.en;
    // fromUtf8 matters because the literals carry accented Latin and CJK characters encoded as
    // UTF-8.
    return QString::fromUtf8(s);
  }
  // Reached only when no row matches: the message names the id and the process exits with status
  // 1, so a misspelt id stops generation.
  std::fprintf(stderr, "skingen: no panel text \"%s\"\n", id);
  std::exit(1);
}

}  // namespace skin
