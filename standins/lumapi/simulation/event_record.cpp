#include "event_record.h"

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>

namespace lumapi_sim {

namespace {

void Put8(RecordBytes& record, uint32_t offset, uint64_t value) { record[offset] = static_cast<uint8_t>(value); }

void Put16(RecordBytes& record, uint32_t offset, uint64_t value) {
  Put8(record, offset, value);
  Put8(record, offset + 1, value >> 8);
}

void Put32(RecordBytes& record, uint32_t offset, uint64_t value) {
  Put16(record, offset, value);
  Put16(record, offset + 2, value >> 16);
}

void PutUnits(RecordBytes& record, uint32_t offset, const std::u16string& units) {
  for (size_t i = 0; i < units.size(); ++i) Put16(record, offset + static_cast<uint32_t>(2 * i), units[i]);
  Put16(record, offset + static_cast<uint32_t>(2 * units.size()), 0);
}

const FieldSetting* SettingAt(const std::vector<FieldSetting>& settings, uint32_t offset) {
  for (const FieldSetting& setting : settings) {
    if (setting.field->offset == offset) return &setting;
  }
  return nullptr;
}

// Slots for the names given, and for a count above them (up to the ten a record carries), so that
// whoever reads that many names reads inside the record.
size_t AdapterSlots(const std::vector<FieldSetting>& settings, const RecordField& namesField) {
  const FieldSetting* names = SettingAt(settings, namesField.offset);
  size_t slots = names != nullptr ? names->value.names.size() : 0;
  if (const FieldSetting* count = SettingAt(settings, namesField.offset - 8)) {
    const uint64_t counted = static_cast<uint32_t>(count->value.number);
    slots = std::max<size_t>(slots, static_cast<size_t>(std::min<uint64_t>(counted, MAX_ADAPTER_NAMES)));
  }
  return std::min<size_t>(slots, MAX_ADAPTER_NAMES);
}

size_t RecordSize(const EventLayout& layout, const std::vector<FieldSetting>& settings) {
  size_t size = layout.fixedSize;
  for (const RecordField& field : layout.fields) {
    const FieldSetting* setting = SettingAt(settings, field.offset);
    if (field.kind == FieldKind::Text) {
      const size_t units = setting != nullptr && setting->field->kind == FieldKind::Text ? setting->value.text.size() : 0;
      size = std::max(size, field.offset + 2 * (units + 1));
    } else if (field.kind == FieldKind::Names) {
      size = std::max(size, field.offset + 2 * ADAPTER_SLOT_UNITS * AdapterSlots(settings, field));
    } else if (field.kind == FieldKind::Data) {
      size = std::max(size, static_cast<size_t>(field.offset + DATA_BYTES));
    } else if (field.kind == FieldKind::Payload && setting != nullptr) {
      size = std::max(size, field.offset + setting->value.bytes.size());
    }
  }
  return size;
}

void Write(RecordBytes& record, const std::vector<FieldSetting>& settings, const FieldSetting& setting,
           int32_t activeHandle) {
  const RecordField& field = *setting.field;
  const FieldValue& value = setting.value;
  switch (field.kind) {
    case FieldKind::Int32:
    case FieldKind::Flag:
      Put32(record, field.offset, static_cast<uint64_t>(value.number));
      break;
    case FieldKind::Handle:
      Put32(record, field.offset, static_cast<uint64_t>(value.activeHandle ? activeHandle : value.number));
      break;
    case FieldKind::Byte:
      Put8(record, field.offset, static_cast<uint64_t>(value.number));
      break;
    case FieldKind::Word:
      Put16(record, field.offset, static_cast<uint64_t>(value.number));
      break;
    case FieldKind::Ipv4: {
      const uint32_t address = static_cast<uint32_t>(value.number);
      for (uint32_t i = 0; i < 4; ++i) Put8(record, field.offset + i, address >> (24 - 8 * i));
      break;
    }
    case FieldKind::Text:
      PutUnits(record, field.offset, value.text);
      break;
    case FieldKind::Names: {
      const size_t slots = AdapterSlots(settings, field);
      for (size_t i = 0; i < slots && i < value.names.size(); ++i) {
        std::u16string name = value.names[i].substr(0, ADAPTER_SLOT_UNITS - 1);
        PutUnits(record, field.offset + static_cast<uint32_t>(2 * ADAPTER_SLOT_UNITS * i), name);
      }
      break;
    }
    case FieldKind::Data:
      std::copy_n(value.bytes.begin(), std::min<size_t>(value.bytes.size(), DATA_BYTES), record.begin() + field.offset);
      break;
    case FieldKind::Payload:
      std::copy(value.bytes.begin(), value.bytes.end(), record.begin() + field.offset);
      break;
  }
}

}  // namespace

RecordBytes BuildRecord(const EventLayout& layout, uint32_t code, const std::vector<FieldSetting>& settings,
                        int32_t activeHandle) {
  RecordBytes record(RecordSize(layout, settings), 0);
  Put32(record, OFFSET_TYPE, code);
  // Defaults first, so that any setting of the same bytes replaces them.
  for (const RecordField& field : layout.fields) {
    if (field.kind == FieldKind::Handle) Put32(record, field.offset, static_cast<uint32_t>(activeHandle));
    if (field.kind == FieldKind::Text) {
      const FieldSetting* text = SettingAt(settings, field.offset);
      Put32(record, OFFSET_TEXT_LENGTH, text != nullptr ? text->value.text.size() : 0);
    }
    if (field.kind == FieldKind::Names) {
      const FieldSetting* names = SettingAt(settings, field.offset);
      Put32(record, field.offset - 8, names != nullptr ? names->value.names.size() : 0);
    }
  }
  for (const FieldSetting& setting : settings) Write(record, settings, setting, activeHandle);
  return record;
}

EventValues::EventValues(const char* eventName) : layout_(FindLayout(eventName)) {
  if (layout_ == nullptr) {
    fprintf(stderr, "lumapi simulation: no event is named %s\n", eventName);
    abort();
  }
}

FieldSetting& EventValues::Add(const char* field) {
  const RecordField* found = FindField(*layout_, field);
  if (found == nullptr) {
    fprintf(stderr, "lumapi simulation: event %s has no field %s\n", layout_->name, field);
    abort();
  }
  settings_.push_back({found, FieldValue()});
  return settings_.back();
}

EventValues& EventValues::Set(const char* field, int64_t number) {
  Add(field).value.number = number;
  return *this;
}

EventValues& EventValues::Text(const char* field, std::u16string text) {
  Add(field).value.text = std::move(text);
  return *this;
}

EventValues& EventValues::Names(const char* field, std::vector<std::u16string> names) {
  Add(field).value.names = std::move(names);
  return *this;
}

EventValues& EventValues::Bytes(const char* field, std::vector<uint8_t> bytes) {
  Add(field).value.bytes = std::move(bytes);
  return *this;
}

RecordBytes EventValues::Build(int32_t activeHandle) const {
  return BuildRecord(*layout_, layout_->code, settings_, activeHandle);
}

}  // namespace lumapi_sim
