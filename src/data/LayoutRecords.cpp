#include "src/data/LayoutRecords.hpp"

#include "platform/engine/base/Assert.hpp"
#include "platform/native/Json.hpp"
#include "src/data/DataFiles.hpp"
#include "src/korin/display/ui.hpp"

namespace korin {

void LayoutRecords::load() {
    for (const char* symbol : {"update"}) {
        const std::string file = std::string("data/layouts/") + symbol + ".json";
        auto text = DataFiles::read(file);
        kzAssert(text.has_value(), "layout record missing: " + file);
        JsonResult record = Json::parse(*text);
        kzAssert(record.ok() && record.value->is_object(),
                 "layout record malformed: " + file + " " + record.error);
        display::ui::addData(symbol, std::move(*record.value));
    }
}

}  // namespace korin
