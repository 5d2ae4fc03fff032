#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>

class FormView;
class ListViewDelegate;
class SectionData;

// What the three member pages share: their form list, and the rows they
// build from a reply.
namespace MemberDetailRows {

// A form list filling `bounds`, heard by `ctrl`, drawing the member rows.
std::shared_ptr<FormView> formView(const ui::Rect& bounds, const std::weak_ptr<ListViewDelegate>& ctrl);
// A title with the value under it (row type 101).
DataItemPtr commentRow(const std::string& title, const std::string& value);
// A band with a title before the related people.
DataItemPtr sectionRow(const std::string& title);
// The head row: a copy of the reply's detailinfo with its row type.
DataItemPtr headerRow(const DataItem& detailinfo, std::int32_t cellType);
// Takes the reply's people out of it (the page shows them as its own rows)
// and empties the section, so the list shows only the rows built next.
DataItemArrayPtr takeItems(const DataResultPtr& reply, SectionData& section);
void add(const DataItemPtr& row, SectionData& section);

} // namespace MemberDetailRows
