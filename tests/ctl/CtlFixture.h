#pragma once

#include "TempFolder.h"
#include "Tool.h"
#include "VirtualDevice.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

// Runs the tool in-process against a fresh virtual device, in a folder of its own; its backups
// go to a state folder inside it.
class CtlTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        vdev::setDeviceCount(1);
        vdev::virtualDevice().clearReceived();
        const std::string state = (folder / "state").string();
#ifdef _WIN32
        _putenv_s("LOCALAPPDATA", state.c_str());
#else
        setenv("XDG_STATE_HOME", state.c_str(), 1);
#endif
    }

    std::filesystem::path backupsFolder() const {
#ifdef _WIN32
        return folder / "state" / "LumaStrand" / "backups";
#else
        return folder / "state" / "lumastrand" / "backups";
#endif
    }

    struct Run {
        int status = -1;
        std::string out;
        std::string err;
        // The lines of err that the tool wrote itself (not the transport's).
        std::vector<std::string> toolLines() const {
            std::vector<std::string> lines;
            std::istringstream in(err);
            for (std::string line; std::getline(in, line);)
                if (line.rfind("lumastrandctl: ", 0) == 0)
                    lines.push_back(line);
            return lines;
        }
    };

    static Run run(const std::vector<std::string>& arguments, bool terminal = false,
                   const std::string& input = "") {
        std::ostringstream out, err;
        std::istringstream in(input);
        Console console{out, err, terminal};
        console.in = &in;
        Run result;
        result.status = runTool(arguments, console);
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    static const std::vector<vdev::Report>& sent() {
        return vdev::virtualDevice().received();
    }
};
