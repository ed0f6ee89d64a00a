#pragma once
// One callable out of several lambdas, for std::visit over a variant: each alternative finds its overload.

namespace vantrel {

template <class... F>
struct TOverload : F... {
    using F::operator()...;
};
template <class... F>
TOverload(F...) -> TOverload<F...>;

} // namespace vantrel
