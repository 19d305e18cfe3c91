/*
 * Turns the deployment file into one checked `Deployment`, then hands the process-wide parts to
 * the layers that use them. `Load` reads the sections in order of need: the driver and front end
 * take values from "net", and the front end also builds on "delivery". A bad entry ends in
 * `DeploymentSection::Fail`, which throws, so the caller gets a complete result or none.
 */
#include "app/Deployment.h"

#include "app/DeploymentSection.h"
#include "platform/Files.h"
#include "platform/Http.h"

#include <cstdlib>

namespace qel {
namespace {

// Entries read without a fallback must be in the file: the login host, the pass phrase, the
// version key and the paddings. The port and the tunnel host may be left out.
NetSettings LoadNet(const DeploymentSection& net)
{
    NetSettings settings{
        .DefaultLoginHost = net.Get<std::string>("loginHost"),
        .DefaultLoginPort = net.Get<uint16_t>("loginPort", NetConstants::DefaultLoginPort),
        .PlayHost = net.Get<std::string>("tunnelHost", ""),
        .DefaultTeaKey = net.Get<std::string>("passPhrase"),
        .VersionKey = net.Get<uint32_t>("versionKey"),
        .GarbageData = net.Get<std::vector<std::string>>("paddings"),
    };
    // The type checks are done by now; this judges the values themselves. The fault carries its
    // key, so the message can name the entry with "net." in front.
    if (const auto fault = settings.Check())
        net.Fail(fault->Key, fault->Problem);
    return settings;
}

DeliveryConfig LoadDelivery(const DeploymentSection& delivery)
{
    DeliveryConfig config{.PatchServer = delivery.Get<std::string>("patchServer"),
                          .AndroidStoreUrl = delivery.Get<std::string>("androidStoreUrl", ""),
                          .IosStoreUrl = delivery.Get<std::string>("iosStoreUrl", "")};
    if (!config.PatchServer.starts_with("http://") && !config.PatchServer.starts_with("https://"))
        delivery.Fail("patchServer", "must start with http:// or https://");
    // The version address is made by appending a path that starts with a slash, so a slash here
    // would double it.
    if (config.PatchServer.ends_with('/'))
        delivery.Fail("patchServer", "must not end with /");
    return config;
}

// A missing login host or port falls back to the "net" section, not to the defaults of
// `DriverSettings`. With no port in either section, the result is
// `NetConstants::DefaultLoginPort`.
DriverSettings LoadDriver(const DeploymentSection& driver, const NetSettings& net)
{
    const DriverSettings defaults;
    DriverSettings settings{
        .DataRoot = driver.Get<std::string>("dataRoot", defaults.DataRoot),
        .ChfFile = driver.Get<std::string>("chfFile", defaults.ChfFile),
        .LoadCharacter = driver.Get<bool>("loadCharacter", defaults.LoadCharacter),
        .LoadMap = driver.Get<bool>("loadMap", defaults.LoadMap),
        .WldFile = driver.Get<std::string>("wldFile", defaults.WldFile),
        .RunLogin = driver.Get<bool>("runLogin", defaults.RunLogin),
        .LoginHost = driver.Get<std::string>("loginHost", net.DefaultLoginHost),
        .LoginPort = driver.Get<int>("loginPort", net.DefaultLoginPort),
        .UserId = driver.Get<std::string>("userId", ""),
        .JoinCharacterId = driver.Get<int>("joinCharacterId", defaults.JoinCharacterId),
        .UseFollowCamera = driver.Get<bool>("useFollowCamera", defaults.UseFollowCamera),
        .LiveWorld = driver.Get<bool>("liveWorld", defaults.LiveWorld),
    };
    // Secrets stay out of the file.
    if (const char* password = std::getenv("QEL_DRIVER_PASSWORD"))
        settings.Password = password;
    // Read independently of the password; an unset variable leaves the field empty.
    if (const char* pin = std::getenv("QEL_DRIVER_PIN"))
        settings.Pin = pin;
    return settings;
}

FrontEndSettings LoadFrontEnd(const DeploymentSection& frontEnd, const NetSettings& net, const DeliveryConfig& delivery)
{
    FrontEndSettings settings;
    // Host and port come straight from "net", so the "driver" section's own login entries do not
    // affect the front end.
    settings.Host = net.DefaultLoginHost;
    settings.Port = net.DefaultLoginPort;
    settings.RegisterUrl = frontEnd.Get<std::string>("registerUrl", "");
    // An empty address is allowed and passes unchecked; only a given one must be a web address.
    if (!settings.RegisterUrl.empty() && !settings.RegisterUrl.starts_with("http://") &&
        !settings.RegisterUrl.starts_with("https://"))
        frontEnd.Fail("registerUrl", "must start with http:// or https://");
    settings.AppVersionUrl = delivery.PatchServer + "/patch/mobile/app-version.json";
    settings.VersionGate = frontEnd.Get<bool>("versionGate", settings.VersionGate);
    settings.DevDataFolder = frontEnd.GetPath("devDataFolder");
    return settings;
}

} // namespace

Deployment Deployment::Load(const Path& file)
{
    const DeploymentSection top = DeploymentSection::Open(file);
    Deployment deployment;
    deployment.ExtraTrustRoot = top.GetPath("extraTrustRoot");
    // An empty path means that the entry was not given, which is allowed. A given path must name
    // an existing file, so a typing error stops the start here.
    if (!deployment.ExtraTrustRoot.empty() && !Files::IsFile(deployment.ExtraTrustRoot))
        top.Fail("extraTrustRoot", "names no file");
    if (const Path keys = top.GetPath("keyFile"); !keys.empty()) {
        if (!Files::IsFile(keys))
            top.Fail("keyFile", "names no file");
        deployment.Keys = KeyFile::Load(keys);
    }
    deployment.Net = LoadNet(top.Section("net"));
    // Has to follow `LoadNet`, whose result replaces the whole of `Net`.
    deployment.Net.TrustRoot = deployment.ExtraTrustRoot;
    deployment.Delivery = LoadDelivery(top.Section("delivery"));
    deployment.Driver = LoadDriver(top.Section("driver"), deployment.Net);
    // Filled in last, since `LoadDriver` returns a whole `DriverSettings` and assigning that would
    // overwrite it.
    deployment.Driver.FrontEnd = LoadFrontEnd(top.Section("frontend"), deployment.Net, deployment.Delivery);
    return deployment;
}

// `RunClient` calls this before it creates the engine. `Driver` is not handed out here; it goes to
// `BootstrapDriver::AutoWire`.
void Deployment::Apply() const
{
    Http::SetExtraTrustRoot(ExtraTrustRoot);
    KeyFile::Install(Keys);
    NetConstants::Configure(Net);
    DeliveryConfig::Set(Delivery);
}

} // namespace qel
