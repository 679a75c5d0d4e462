// Whether the service library lost the open session by itself, as a library that runs the service
// elsewhere can (service_api.h's SERVICE_SESSION_ENDED_NAME); a library without that export never does.
#ifndef LUMAPIJ_LOST_SESSION_H
#define LUMAPIJ_LOST_SESSION_H

bool ServiceLostSession();

#endif  // LUMAPIJ_LOST_SESSION_H
