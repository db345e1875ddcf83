#pragma once

class QString;
class QWidget;

namespace repquib {

// The name a user knows a field by: the text of the label that stands for it on the screen
// (its buddy label; in its layout, the label of its form row, the label to its left in its
// grid row or just above it, or the label just before it or before the row or panel it
// opens; placed without a layout, the label on its left or right above it),
// without a closing ":". A field with no such label is named by its object name.
QString visibleFieldName(const QWidget *field);

} // namespace repquib
