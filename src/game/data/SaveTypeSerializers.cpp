/*
 * Converts the game's own records to and from the flat sequence of values that the save library's
 * RecordWriter and RecordReader handle. Values are passed without field names, so each Write and
 * its ReadInto must go through the fields in the same order. Read starts from a default record and
 * lets ReadInto fill it. RegisterSaveTypes puts one shared, stateless serializer per record type
 * into the registry.
 */
#include "game/data/SaveTypeSerializers.h"

#include <memory>

#include "game/data/ProfileStore.h"

SignAward::SignAward() : datetime(profile::LocalToday()) {}

void SaveType_SignAward::Write(const SignAward& record, save::RecordWriter& writer) const {
    writer.Write(record.datetime);
    writer.Write(record.awardType);
    // The cast fixes the stored type at 32 bits, matching the std::int32_t that ReadInto asks for.
    writer.Write(static_cast<std::int32_t>(record.awardNum));
    writer.Write(record.recieveType);
}

SignAward SaveType_SignAward::Read(save::RecordReader& reader) const {
    SignAward record;
    ReadInto(reader, record);
    return record;
}

void SaveType_SignAward::ReadInto(save::RecordReader& reader, SignAward& record) const {
    reader.Read(record.datetime);
    reader.Read(record.awardType);
    // The number goes through a 32-bit temporary and is taken over only when the read reports
    // success. Otherwise awardNum keeps what the record already held, which is 0 when the call
    // came from Read.
    std::int32_t num = 0;
    if (reader.Read(num)) record.awardNum = num;
    reader.Read(record.recieveType);
}

void SaveType_TaskConfig::Write(const TaskConfig& record, save::RecordWriter& writer) const {
    // The order of this list is the stored order, and ReadInto repeats it. Moving a field in one
    // list alone would swap texts silently, since all seven are strings.
    for (const std::string* field : {&record.id, &record.level1, &record.level2, &record.level3, &record.reward1,
                                     &record.reward2, &record.reward3})
        writer.Write(*field);
}

TaskConfig SaveType_TaskConfig::Read(save::RecordReader& reader) const {
    TaskConfig record;
    ReadInto(reader, record);
    return record;
}

void SaveType_TaskConfig::ReadInto(save::RecordReader& reader, TaskConfig& record) const {
    for (std::string* field : {&record.id, &record.level1, &record.level2, &record.level3, &record.reward1,
                               &record.reward2, &record.reward3})
        reader.Read(*field);
}

void SaveType_DictionaryEntry::Write(const DictionaryEntry&, save::RecordWriter&) const {}
DictionaryEntry SaveType_DictionaryEntry::Read(save::RecordReader&) const {
    return {};
}
// Consumes nothing, matching the empty Write, and leaves the caller's record as it was.
void SaveType_DictionaryEntry::ReadInto(save::RecordReader&, DictionaryEntry&) const {}

void RegisterSaveTypes() {
    // The lookup keeps a serializer that is already registered, so repeated calls never replace
    // one.
    if (!save::RecordRegistry::Find<SignAward>())
        save::RecordRegistry::Register<SignAward>(std::make_shared<const SaveType_SignAward>());
    if (!save::RecordRegistry::Find<TaskConfig>())
        save::RecordRegistry::Register<TaskConfig>(std::make_shared<const SaveType_TaskConfig>());
    if (!save::RecordRegistry::Find<DictionaryEntry>())
        save::RecordRegistry::Register<DictionaryEntry>(std::make_shared<const SaveType_DictionaryEntry>());
}
