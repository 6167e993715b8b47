// The editor's own page, script and style sheet (host/cli/edit-web/page/),
// carried in the tool so that the editor needs nothing beside it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::optional<std::string_view> EditorFile(const std::string& strName);
