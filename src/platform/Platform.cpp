// Platform services.
namespace suds::platform {}
