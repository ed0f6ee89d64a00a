#pragma once
// The figures of a flight come in groups (takeoff, approach, transport), each one plain struct held whole
// by the flight state and by every record, so a record takes a group in one assignment. A group names
// its members once, in its table, under the names the files know them by; a file format lists the names
// it carries in its own order, and the build checks every name against the group.

#include <string_view>
#include <type_traits>
#include <variant>

namespace vantrel {

template <class G>
using TFigureRef = std::variant<bool G::*, int G::*, double G::*>;

template <class G>
struct TFigureMember {
    const char* Name;
    TFigureRef<G> Ref;
};

// Specialised by each group with `static constexpr TFigureMember<G> Members[]`.
template <class G>
struct TFigureNames;

// The group's member of that file name. A name the group does not have stops the build.
template <class G>
consteval TFigureMember<G> Figure(std::string_view name)
{
    for (const TFigureMember<G>& m : TFigureNames<G>::Members)
        if (std::string_view(m.Name) == name)
            return m;
    throw "no figure of that name in the group";
}

// A figure of a group held by a record: the group within the record, the member within the group.
template <class Record, class G>
struct TFigureIn {
    G Record::*Group;
    TFigureRef<G> Ref;
};

// The record's figure of that file name in the group the record holds at `group`.
template <class Record, class G>
consteval TFigureIn<Record, G> FigureIn(G Record::*group, std::string_view name)
{
    return {group, Figure<G>(name).Ref};
}

// An entry of a file format's table: the member's name in the file and the field it refers to.
template <class V>
struct TFileMember {
    const char* Name;
    V Ref;
};

// Makes a format's table entries for the figures of the group a record holds at `Group`, named by their
// file names alone: `constexpr TGroupFigures<TMember, &R::FTakeoff> Takeoff;` then `Takeoff("rotation_ias_kt")`.
// A name the group does not have stops the build.
template <class Member, auto Group>
struct TGroupFigures {
    consteval Member operator()(const char* name) const { return {name, FigureIn(Group, name)}; }
};

// The same for a format that names the figure otherwise than the group's table.
template <class Record, class G, class T>
consteval TFigureIn<Record, G> FigureIn(G Record::*group, T G::*member)
{
    return {group, member};
}

// Calls f with the field a file table entry refers to: a record member, a figure of a group the record
// holds, or std::monostate for an entry the format handles itself.
template <class Record, class Ref, class F>
void VisitMember(Record& record, const Ref& ref, F&& f)
{
    std::visit(
        [&](const auto& r) {
            using T = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                f(r);
            else if constexpr (std::is_member_object_pointer_v<T>)
                f(record.*r);
            else
                std::visit([&](auto p) { f((record.*r.Group).*p); }, r.Ref);
        },
        ref);
}

// Calls f with the figure of group g a table entry names.
template <class Group, class G, class F>
void VisitFigure(Group& g, const TFigureMember<G>& m, F&& f)
{
    std::visit([&](auto p) { f(g.*p); }, m.Ref);
}

} // namespace vantrel
