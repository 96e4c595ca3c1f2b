#pragma once
// The one error a data module raises while loading: it names the file and the field (a path
// such as "PI_10000_1.SelectSkillList[0][1]") so that a broken table is found at once.
// A module that raises it is refused as a whole: its loader keeps nothing.
#include <stdexcept>
#include <string>

class KzDataError : public std::runtime_error {
public:
    KzDataError(std::string file, std::string field, const std::string& what)
        : std::runtime_error(file + ": " + (field.empty() ? std::string() : "field " + field + ": ") + what),
          file_(std::move(file)),
          field_(std::move(field)) {}

    const std::string& file() const { return file_; }
    const std::string& field() const { return field_; }

private:
    std::string file_;
    std::string field_;
};
