// The binary record forms through the registry: fields by name, and shared objects by number.
#include "storage/binary_serialize_codec.h"

#include "storage/type_registry.h"

namespace Common::Template {

namespace {

using Common::Utils::TypeInfo;

// Writes and reads registered types through their TypeInfo, in two forms. A plain record is a tag,
// a type number and named fields; a shared object has the same layout under its own tag, and later
// pointers to it become a Reference with its number. Both forms use the same field helpers, whose
// accessors may lead back here for nested values. Writer and reader must number shared objects in
// the same order, or references would point to the wrong object.
void WriteFields(BinaryWriter& out, const TypeInfo& type, const void* object) {
  out.VarUInt(type.Fields().size());
  for (const Common::Utils::FieldInfo& field : type.Fields()) {
    out.Text(field.name);
    field.writeBinary(out, object);
  }
}

void ReadFields(BinaryReader& in, const TypeInfo& type, void* object) {
  for (std::size_t i = 0, n = in.Count(); i < n; ++i) {
    const std::string name = in.Text();
    // Fields are matched by name, so their order in the file does not matter. An unknown field's
    // value must still be consumed, or the next name would be read from the middle of it.
    if (const Common::Utils::FieldInfo* field = type.FindField(name)) {
      field->readBinary(in, object);
    } else {
      in.SkipValue();
    }
  }
}

std::string ExpectedName(std::type_index expected) {
  const TypeInfo* type = Common::Utils::FindRegisteredType(expected);
  // Used only for error messages, so an unregistered type gets a general phrase instead of another
  // failure.
  return type ? type->Name() : std::string("the expected type");
}

}  // namespace

void WriteRecordBinary(BinaryWriter& out, const TypeInfo& type, const void* object) {
  NestingGuard guard(out.depth());
  out.Tag(BinaryTag::Record);
  out.VarUInt(out.TypeId(type));
  WriteFields(out, type, object);
}

void ReadRecordBinary(BinaryReader& in, const TypeInfo& type, void* object) {
  NestingGuard guard(in.depth());
  if (in.Tag() != BinaryTag::Record) in.Fail("expected a record of type " + type.Name());
  const TypeInfo& stored = in.Type(in.VarUInt());
  // Compares the registry entries themselves, so a derived type is refused here; only the shared
  // form accepts one.
  if (&stored != &type) in.Fail("expected a record of type " + type.Name() + ", found " + stored.Name());
  ReadFields(in, type, object);
}

void WriteSharedBinary(BinaryWriter& out, Common::Utils::ObjectRef object) {
  if (const int64_t number = out.FindShared(object.object); number >= 0) {
    out.Tag(BinaryTag::Reference);
    out.VarUInt(static_cast<uint64_t>(number));
    return;
  }
  NestingGuard guard(out.depth());
  // Remembered before the fields are written, so a cycle back to this object finds its number and
  // ends as a Reference instead of recursing forever.
  out.RememberShared(object.object);
  out.Tag(BinaryTag::Shared);
  out.VarUInt(out.TypeId(*object.type));
  WriteFields(out, *object.type, object.object);
}

std::shared_ptr<void> ReadSharedBinary(BinaryReader& in, std::type_index expected) {
  switch (in.Tag()) {
    case BinaryTag::Null:
      return nullptr;
    case BinaryTag::Reference: {
      const uint64_t number = in.VarUInt();
      // Numbers are positions in the list of objects met so far: after two objects, only 0 and 1
      // are valid.
      if (number >= in.shared().size()) in.Fail("reference to object " + std::to_string(number) + ", not read yet");
      const BinaryReader::SharedObject entry = in.shared()[number];
      // A skipped object still holds its place in the list, which keeps the later numbers right,
      // but there is nothing to point to.
      if (!entry.object) in.Fail("reference to object " + std::to_string(number) + ", which was skipped");
      if (!entry.type->IsA(expected)) in.Fail(entry.type->Name() + " is not a " + ExpectedName(expected));
      // Converts to the expected base here, because ReadBinary casts the untyped pointer straight
      // to its element type.
      return entry.type->Upcast(entry.object, expected);
    }
    case BinaryTag::Shared: {
      NestingGuard guard(in.depth());
      const TypeInfo& type = in.Type(in.VarUInt());
      if (!type.IsA(expected)) in.Fail(type.Name() + " is not a " + ExpectedName(expected));
      std::shared_ptr<void> object = type.Create();
      // Checked before the object enters the list, where a null pointer would look like a skipped
      // one.
      if (!object) in.Fail("type " + type.Name() + " has no parameterless constructor");
      in.shared().push_back({&type, object});  // before the fields, so they may refer back to it
      ReadFields(in, type, object.get());
      return type.Upcast(object, expected);
    }
    default:
      in.Fail("expected a shared record or null");
  }
}

}  // namespace Common::Template
