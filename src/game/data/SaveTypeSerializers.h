// How the game's own records are written into the save file, field by field.
// RegisterSaveTypes() hands them to the save library; the profile classes call
// it before their first load, and calling it again changes nothing.
#pragma once

#include <string>

#include "game/data/ConfigRecords.h"
#include "game/data/SignAward.h"
#include "platform/save/Codec.h"

class SaveType_SignAward : public save::RecordSerializer<SignAward> {
public:
    [[nodiscard]] std::string Name() const override { return "SignAward"; }
    void Write(const SignAward& record, save::RecordWriter& writer) const override;
    SignAward Read(save::RecordReader& reader) const override;
    void ReadInto(save::RecordReader& reader, SignAward& record) const override;
};

// A day's task row.
class SaveType_TaskConfig : public save::RecordSerializer<TaskConfig> {
public:
    [[nodiscard]] std::string Name() const override { return "TaskConfig"; }
    void Write(const TaskConfig& record, save::RecordWriter& writer) const override;
    TaskConfig Read(save::RecordReader& reader) const override;
    void ReadInto(save::RecordReader& reader, TaskConfig& record) const override;
};

// The general key-and-value pair. No key of the game stores one; its form is
// empty both ways.
struct DictionaryEntry {
    std::string key;
    std::string value;
};

class SaveType_DictionaryEntry : public save::RecordSerializer<DictionaryEntry> {
public:
    [[nodiscard]] std::string Name() const override { return "DictionaryEntry"; }
    void Write(const DictionaryEntry& record, save::RecordWriter& writer) const override;
    DictionaryEntry Read(save::RecordReader& reader) const override;
    void ReadInto(save::RecordReader& reader, DictionaryEntry& record) const override;
};

void RegisterSaveTypes();
