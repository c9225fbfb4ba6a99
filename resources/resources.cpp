// The artwork lives in the Qt resources compiled into this library.
namespace orvane::resources {
int anchor() {
    return 0;
}
} // namespace orvane::resources
