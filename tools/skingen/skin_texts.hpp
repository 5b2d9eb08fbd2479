#pragma once

// Static texts that are part of the panel pictures, in the three languages of the skin
// (1 Portuguese, 2 Chinese, 3 English). Window captions come from the language resources; these
// are the texts the pictures carry themselves.

#include <QString>

namespace skin {

/// The text with that id in a language; exits with a message for an unknown id.
QString panelText(const char* id, int language);

}  // namespace skin
