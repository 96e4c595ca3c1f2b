/*
 * Builds the batch node from the record's two required keys; core_ is filled only once the texture
 * has loaded, otherwise construction throws.
 */
#include "src/legacy/Layout/UIBatch.hpp"

#include "platform/engine/nodes/SpriteBatch.hpp"

UIBatch::UIBatch(UIRecord data) : UILayer(std::move(data)) {
    path_ = UIRecordRead::require_text(record(), "path");
    capacity_ = static_cast<int>(UIRecordRead::require_number(record(), "capacity"));
    auto batch = engine::SpriteBatch::create(path_, capacity_);
    if (!batch)
        throw UILayoutError(UIRecordRead::describe(record()) + ": cannot load the batch texture '" + path_ +
                            "'");
    core_ = batch;
}
