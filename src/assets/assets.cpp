
namespace vistrel {

// The pictures the asset generator draws are compiled into this library.

} // namespace vistrel
