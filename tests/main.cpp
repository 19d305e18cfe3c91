#include "base/Log.h"
#include "testbed/support/Headless.h"
#include "testbed/support/TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    const qel::testbed::TempFolder home;
    qel::testbed::RunHeadless(home.Path());

    // The client survives an exception in a callback. A test that did not expect one (LogCapture) must not.
    const bool verbose = std::getenv("QEL_LOG") != nullptr;
    qel::Log::SetSink([verbose](qel::LogLevel level, std::string_view line) {
        if (line.starts_with(qel::Log::FaultTag))
            ADD_FAILURE() << line;
        else if (verbose || level != qel::LogLevel::Info)
            fmt::print(stderr, "{}\n", line);
    });
    return RUN_ALL_TESTS();
}
