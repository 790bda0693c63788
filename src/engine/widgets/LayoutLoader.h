#pragma once
// Screen layouts as node trees: loadLayout("quelt/ui/Dialog.csb") reads the
// layout file (engine/layout/LayoutDesc.h: a fault in it is a LayoutError
// naming the file and the widget) and builds its root widget with every
// child, and seekNodeByName finds a control in the tree.
//
// Widget types become: Node a plain Node; Panel a Panel; Button, Text,
// ImageView, LoadingBar, ListView, ScrollView, TextField and CheckBox the
// widgets of those names. The children of a ScrollView go into its inner
// container, those of a ListView become its items (in file order). A size of
// [0, 0] on a widget with a picture or a text leaves it the size of what it
// shows. Pictures that are missing show as placeholders (logged once).
#include <memory>
#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/layout/LayoutDesc.h"

namespace engine::widgets {

// Throws engine::layout::LayoutError for a missing or faulty file.
NodePtr loadLayout(const std::string& path);
// The same from a layout's text; `label` names it in errors.
NodePtr loadLayoutFromString(std::string_view json, const std::string& label = "layout");
NodePtr buildLayout(const layout::LayoutDesc& desc);
NodePtr buildWidget(const layout::WidgetDesc& desc);

// Depth first: the node itself, then each child with its subtree, children in
// the order they were added (a layout's file order).
// Null when no node of the subtree has the name (or root is null).
NodePtr seekNodeByName(const NodePtr& root, std::string_view name);

// The same, as the widget type asked for (null when the node is another type).
template <typename T>
std::shared_ptr<T> seekWidgetByName(const NodePtr& root, std::string_view name) {
  return std::dynamic_pointer_cast<T>(seekNodeByName(root, name));
}

}  // namespace engine::widgets
