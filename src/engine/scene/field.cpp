/*
 * Walks field declarations alongside the memory they describe and hands each reference found to
 * the callback, recursing through lists and records.
 */
#include "engine/scene/field.h"

namespace engine {
namespace {

void VisitValue(const FieldDecl& decl, void* field,
                const std::function<void(const FieldDecl&, void*)>& visit) {
    switch (decl.kind) {
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            visit(decl, field);
            break;
        case FieldKind::List: {
            // The size is read once, so `visit` must not shrink the list.
            const std::size_t n = decl.listSize(field);
            for (std::size_t i = 0; i < n; ++i)
                VisitValue(*decl.element, decl.listAt(field, i), visit);
            break;
        }
        case FieldKind::Struct:
            // Record fields take their addresses from the record itself: a list of three records
            // with two references each gives six visits.
            VisitReferences(decl.structFields, field, visit);
            break;
        default:
            break;
    }
}

}  // namespace

void VisitReferences(const std::vector<FieldDecl>& fields, void* owner,
                     const std::function<void(const FieldDecl&, void* field)>& visit) {
    for (const FieldDecl& decl : fields)
        VisitValue(decl, decl.address(owner), visit);
}

}  // namespace engine
